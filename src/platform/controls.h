#pragma once
// Small control wrappers where Qt's defaults differ from what the windows expect.
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/shown_text.h"

class QToolButton;

class QBoxLayout;

namespace platform {

class Timer;

// Colours the windows use for values: black applied, blue chosen but not applied, red a low battery.
inline constexpr QRgb kBlack = 0x000000;
inline constexpr QRgb kBlue = 0x0000FF;
inline constexpr QRgb kRed = 0xFF0000;
inline constexpr QRgb kWhite = 0xFFFFFF;

// Makes the program's pictures and clips reachable: the core library is static, so its resources must be
// named to be linked in. Safe to call any number of times.
void initResources();

// Converts the program's byte texts (one character per byte) for display.
QString fromBytes(const std::string& bytes);
std::string toBytes(const QString& text);
// A shown text's characters: bytes as fromBytes gives them, a name as it is named.
QString fromShown(const ShownText& text);
// A text to show with CR LF, a lone CR and a lone LF each as one line break.
QString withLineBreaks(QString text);
// The width a line of text needs for Qt's line breaking to keep it whole: its advance and the overhang of its
// last glyph (an "f", a "T" or a "/" reaches past its advance in many fonts).
qreal LineWidth(const QFontMetricsF& metrics, const QString& line);
// How a file's path shows in a line `room` pixels wide, in labels and boxes alike: whole where it fits, else
// broken only after a "/", each line as long as the room allows. A part between two "/" that is wider than
// the room stays whole.
QString PathLines(const QString& path, const QFontMetricsF& metrics, qreal room);

// A label whose text colour the program sets and tests read back. A bordered label is a value box:
// a fixed single border with its text centred. Its text shows as it was typed, never read as markup (it
// may be a file path or a modem's reply). CR LF, a lone CR and a lone LF in its text each break the line;
// the caption reads back as it was set. A name (ShownText::Name) shows as it is named; caption() gives
// bytes, one per character, so only text() gives a name whole.
class Label : public QLabel {
    Q_OBJECT
  public:
    explicit Label(const QString& text = {}, QWidget* parent = nullptr);
    void setCaption(const ShownText& text) { setText(fromShown(text)); }
    const std::string& caption() const { return caption_; }
    // Hides QLabel's, so that every text the label is given breaks its lines alike.
    void setText(const QString& text);
    void setForeColor(QRgb rgb);
    QRgb foreColor() const { return fore_; }
    void setBackColor(QRgb rgb);
    QRgb backColor() const { return back_; }
    void setBordered(bool bordered);
    bool bordered() const { return bordered_; }
    // A label that shows a file's path lays it out by the rule of paths (PathLines) in the room its window
    // has on the screen: whole on one line where the screen can hold the window that wide, else broken only
    // after a "/". Applies to the captions set from then on.
    void setShowsPath(bool showsPath) { showsPath_ = showsPath; }

  private:
    void restyle();
    qreal roomForPath() const;
    std::string caption_;
    QRgb fore_ = kBlack;
    QRgb back_ = 0;
    bool hasBack_ = false;
    bool bordered_ = false;
    bool showsPath_ = false;
};

// A label named `name` (its control name) added to the end of `layout`.
Label* AddNamedLabel(QBoxLayout& layout, const char* name, const QString& text);

// An up-down: its change handler runs whenever the value changes, by the user or by code, and never
// when the value is set to what it already holds.
class UpDown : public QWidget {
    Q_OBJECT
  public:
    UpDown(int min, int max, int value, QWidget* parent = nullptr);
    int value() const { return value_; }
    void setValue(int v);  // clamped to the range
    int min() const { return min_; }
    int max() const { return max_; }
    void stepUp() { setValue(value_ + 1); }
    void stepDown() { setValue(value_ - 1); }
    std::function<void()> onChange;

    QSize sizeHint() const override;

  private:
    int min_, max_, value_;
    QToolButton* up_;
    QToolButton* down_;
};

// The status bar's numbered panels: 1 to 4 carry the program's texts, the last one shows today's date.
class StatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit StatusBar(int panels, QWidget* parent = nullptr);
    // The text of panel `index` (1-based); "" for a panel that does not exist.
    std::string panel(int index) const;
    // Sets a text panel; the date panel and panels that do not exist are left alone.
    void setPanel(int index, const std::string& text);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refreshDate();
    std::vector<QLabel*> panels_;
};

// The terminal pane: its whole text is one byte string, kept exactly; appending costs the same however
// long the text has grown. CR LF, a lone CR and a lone LF all show as one line break. The user can select
// and copy but not type: every key typed into the pane is discarded, so the shown text never parts from
// the bytes it came from. The bytes are kept once, in the document: every byte but a line end as one
// character, every line break shown recording the bytes that made it, so text() gives back what came.
// A copy, by any way the pane offers, gives the bytes of the selection the same way, as plain text.
class RichText : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit RichText(QWidget* parent = nullptr);
    std::string text() const;
    void setText(const std::string& bytes);
    void append(const std::string& bytes);

    // How the shown text ends, which the next write continues.
    struct Tail {
        bool pendingCR = false;  // a CR whose LF, if it comes next, is part of the same break
        int lineLength = 0;      // characters since the last line break shown
        int blockLength = 0;     // characters in the document's last block
    };

  protected:
    QMimeData* createMimeDataFromSelection() const override;

  private:
    // The bytes shown from document position `from` up to `to`.
    std::string bytesBetween(int from, int to) const;
    void write(const std::string& bytes, bool gatherLines);
    Tail tail_;
};

// An animation control: plays a clip held in the program's resources. A clip is a PNG strip of frames
// side by side; its text keys "frames" (how many) and "interval" (ms per frame) say how to play it.
// Opening shows the first frame still; a clip that cannot be found shows nothing and is no error.
class Animation : public QWidget {
    Q_OBJECT
  public:
    explicit Animation(QWidget* parent = nullptr);
    ~Animation() override;

    bool open(const QString& clip);  // false when the clip is missing or unreadable
    void play(bool repeat = true);   // from the first frame; once, or until stopped
    void stop();                     // stands on the frame shown
    void close();                    // shows nothing
    bool isOpen() const { return !frames_.empty(); }
    bool isPlaying() const;
    int frameCount() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void advance();

    std::vector<QImage> frames_;
    int current_ = 0;
    int intervalMs_ = 100;
    bool repeat_ = true;
    std::unique_ptr<Timer> timer_;
};

// --- Drop-down lists and a text field with a validate event

// What both drop-down lists share: not editable, entries are byte texts, the choice a list index (-1:
// none), and onClick runs when the user picks an entry, also the one already shown.
class DropDownList : public QComboBox {
    Q_OBJECT
  public:
    explicit DropDownList(QWidget* parent = nullptr);
    void clearEntries();
    int entryCount() const { return count(); }
    std::string entry(int index) const;  // "" outside the list
    int listIndex() const { return currentIndex(); }
    std::function<void()> onClick;
};

// A drop-down list whose entries carry an integer code beside their text. Filling it selects nothing; a
// selection by index or by code runs onClick as the user's choice does.
class CodeList : public DropDownList {
    Q_OBJECT
  public:
    using DropDownList::DropDownList;
    void addEntry(const std::string& text, int code);
    int entryCode(int index) const;
    // Selects the entry (-1: none) and runs onClick.
    void setListIndex(int index);
    // Selects the first entry carrying `code` and runs onClick; false (nothing changed) when none does.
    bool selectCode(int code);
    std::optional<int> selectedCode() const;
    std::string selectedText() const;
};

// A text field (an editable drop-down without entries) with a validate event: when the focus leaves it
// for another control of its window, onValidate runs first. Returning true cancels: the focus stays in
// the field, and the click that moved the focus away does not reach its control (a clicked button does
// not act). Switching to another window does not validate.
class ValidatedText : public QComboBox {
    Q_OBJECT
  public:
    explicit ValidatedText(QWidget* parent = nullptr);
    std::string text() const;
    void setText(const std::string& bytes);
    std::function<bool()> onValidate;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool ownsWidget(const QWidget* widget) const;
    void focusLeft(Qt::FocusReason reason);
    bool validating_ = false;
    bool swallowPress_ = false;
    bool swallowRelease_ = false;
};

// --- ComboBox

// A drop-down list of texts whose first entry is chosen as it is filled. Code setting the index never runs
// onClick.
class ComboBox : public DropDownList {
    Q_OBJECT
  public:
    using DropDownList::DropDownList;
    void addEntry(const std::string& bytes);
    // An index outside the list chooses nothing, so a stored code the list does not offer never shows
    // as an entry it is not.
    void setListIndex(int index);
};

}  // namespace platform

// --- Option group
namespace platform {

// A titled frame of option buttons indexed from 0, one selected at most: a group may show none, as a
// window does before it has chosen. Selecting one runs `onClick` with its index: the user's click on
// another option, and the program's select(), also of the option selected already. The user's click on
// the option already selected changes nothing and runs nothing; deselecting runs nothing.
class OptionGroup : public QGroupBox {
    Q_OBJECT
  public:
    OptionGroup(const QString& title, const std::vector<QString>& captions, QWidget* parent = nullptr);
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* option(int index) const { return buttons_.at(static_cast<size_t>(index)); }
    void select(int index);    // runs onClick; an index outside the group selects none
    void deselect(int index);  // that option off, the others as they are
    void selectNone();
    int selected() const;  // -1 when none is selected
    std::function<void(int)> onClick;

  private:
    void setChecked(int index, bool on);
    void clicked(int index, bool checked);
    std::vector<QRadioButton*> buttons_;
};

}  // namespace platform
