/*
 * Builds the main window entirely in code: a menu bar generated from a static tree, a terminal
 * pane with an input line on the left, a right-hand column of setting, result, battery, level and
 * datalogger frames, and a five-panel status bar. Menu entries find their QAction fields and
 * handlers through member pointers stored in the tree. Item handlers are wrapped in TalkToModem,
 * while top-level handlers run directly when a menu opens. The window filters every application
 * event so it can preview keys before the focused control. Form_Load resets captions, SET buttons
 * and flags each time the form loads.
 */
#include "shell/frm_main.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <vector>

#include "link/conversation.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/settings_store.h"
#include "shell/terminal_pane.h"

namespace {

platform::FormSlot<FrmMain> gSlot;

// Heading background used by heading(). kRowHeight is shared by value boxes, up-downs and SET
// buttons so the grid rows line up. kLevelMax is the top of the signal and noise bars.
constexpr QRgb kHeadingBlue = 0x0000C0;
constexpr QRgb kInputGrey = 0xC0C0C0;
constexpr int kRowHeight = 24;
constexpr int kValueWidth = 72;
constexpr int kWideValueWidth = 110;
constexpr int kLevelMax = 89;

// Bit flags that combine with |, for example kCheckable | kSeparatorAfter. kPlain is zero, so it
// adds nothing.
enum MenuFlag : unsigned { kPlain = 0, kSeparatorAfter = 1, kCheckable = 2, kDisabled = 4 };

// --- building blocks of the panels

platform::Label* heading(const char* text, QWidget* parent) {
    // Gives a white, bold, centred caption on the heading blue, with two pixels of padding above
    // and below.
    auto* l = new platform::Label(QString::fromLatin1(text), parent);
    l->setForeColor(platform::kWhite);
    l->setBackColor(kHeadingBlue);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setContentsMargins(0, 2, 0, 2);
    return l;
}

// Stores the label in the shared Label2 map under `index` and replaces any earlier label at that
// index. The indices used are not contiguous: 0 to 5, 8 to 14, 16 and 17.
platform::Label* caption(std::map<int, platform::Label*>& array, int index, const char* text,
                         QWidget* parent) {
    auto* l = new platform::Label(QString::fromLatin1(text), parent);
    array[index] = l;
    return l;
}

// A bordered box of fixed size. Only setting values get the white background; read-only results
// keep the default colour.
platform::Label* valueBox(QWidget* parent, bool white, int width = kValueWidth) {
    auto* l = new platform::Label({}, parent);
    l->setBordered(true);
    if (white) l->setBackColor(platform::kWhite);
    l->setFixedSize(width, kRowHeight);
    return l;
}

platform::UpDown* upDown(int min, int max, QWidget* parent) {
    auto* u = new platform::UpDown(min, max, min, parent);
    u->setFixedHeight(kRowHeight);
    return u;
}

QPushButton* button(const char* text, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setAutoDefault(false);  // Enter belongs to the input line, never to a button
    return b;
}

// Fixed at 44 pixels wide so the SET column has the same width in every grid.
QPushButton* setButton(QWidget* parent) {
    QPushButton* b = button("SET", parent);
    b->setFixedSize(44, kRowHeight);
    return b;
}

QGroupBox* frame(const char* title, QWidget* parent) {
    return new QGroupBox(QString::fromLatin1(title), parent);
}

// Starts empty, and shows no percentage text.
QProgressBar* levelBar(int max, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, max);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(14);
    return bar;
}

// One setting of the panel: its heading, value, up-down and SET in a grid row.
void settingRow(QGridLayout& grid, int row, QWidget* title, QWidget* value, QWidget* arrows, QWidget* set) {
    // Columns 0 to 3 hold title, value, arrows and SET; panelGrid sets column 0's width.
    grid.addWidget(title, row, 0);
    grid.addWidget(value, row, 1);
    grid.addWidget(arrows, row, 2);
    grid.addWidget(set, row, 3);
}

// A "Max" line under a bit-rate row.
void maxRow(QGridLayout& grid, int row, platform::Label* title, platform::Label* value) {
    // Uses only columns 0 and 1, so a Max row leaves the arrow and SET columns empty.
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid.addWidget(title, row, 0);
    grid.addWidget(value, row, 1);
}

// Column 0 has a minimum of 112 pixels and takes all spare width. Value, arrow and SET columns
// therefore keep their fixed sizes in every panel that uses this grid.
QGridLayout* panelGrid(QWidget* owner) {
    auto* grid = new QGridLayout(owner);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnMinimumWidth(0, 112);
    grid->setColumnStretch(0, 1);
    return grid;
}

// Two scale words at the ends of a bar.
QHBoxLayout* scaleEnds(platform::Label* low, platform::Label* high) {
    auto* row = new QHBoxLayout;
    row->addWidget(low);
    row->addStretch();
    row->addWidget(high);
    return row;
}

}  // namespace

// --- menu tree

struct FrmMain::MenuNode {
    // Points at the QAction* field this node fills, so fillMenu and buildMenus can assign the
    // field without naming it.
    QAction* FrmMain::*member;
    const char* name;
    const char* caption;
    unsigned flags = kPlain;
    std::vector<MenuNode> children = {};
    // A top-level menu's handler runs when it opens; an item's when it is chosen.
    void (FrmMain::*handler)() = nullptr;
};

// Expands to two initialisers, the member pointer and its name as a string. A node's object name
// therefore always matches the field it fills.
#define KESTROVIN_MENU(control) &FrmMain::control, #control

// The menu bar in display order: captions exact (trailing blanks included), "&" before the access key.
const std::vector<FrmMain::MenuNode>& FrmMain::menuTree() {
    // The static is built on the first call and shared by later calls.
    static const std::vector<MenuNode> tree = {
        {KESTROVIN_MENU(mnuFile),
         "&File",
         kPlain,
         {{KESTROVIN_MENU(mnuFileClear), "&Clear Display", kSeparatorAfter, {}, &FrmMain::mnuFileClear_Click},
          {KESTROVIN_MENU(mnuShowDisWindows),
           "View All Disabled Messages",
           kSeparatorAfter,
           {},
           &FrmMain::mnuShowDisWindows_Click},
          {KESTROVIN_MENU(mnuFileChat), "&Enable Chat Mode", kCheckable, {}, &FrmMain::mnuFileChat_Click},
          {KESTROVIN_MENU(mnuFileNoChat),
           "&Disable Chat Mode",
           kCheckable | kSeparatorAfter,
           {},
           &FrmMain::mnuFileNoChat_Click},
          {KESTROVIN_MENU(mnuFileExit), "E&xit", kPlain, {}, &FrmMain::mnuFileExit_Click}},
         &FrmMain::mnuFile_Click},
        {KESTROVIN_MENU(mnuPredeploy),
         "&Predeployment",
         kPlain,
         {{KESTROVIN_MENU(mnuPredeployBattery),
           "&Battery Capacity",
           kSeparatorAfter,
           {},
           &FrmMain::mnuPredeployBattery_Click},
          {KESTROVIN_MENU(mnuPredeployModem),
           "&Configure Modem",
           kPlain,
           {},
           &FrmMain::mnuPredeployModem_Click}},
         &FrmMain::mnuPredeploy_Click},
        {KESTROVIN_MENU(mnuAccousticComm),
         "&Acoustic Communication",
         kPlain,
         {{KESTROVIN_MENU(mnuAccCommTest), "&Test", kSeparatorAfter, {}, &FrmMain::mnuAccCommTest_Click},
          {KESTROVIN_MENU(mnuAccCommChkReleaseStatus),
           "Check Release Status",
           kPlain,
           {},
           &FrmMain::mnuAccCommChkReleaseStatus_Click},
          {KESTROVIN_MENU(mnuAccCommSndReleaseCmd),
           "Send Release Command",
           kSeparatorAfter,
           {},
           &FrmMain::mnuAccCommSndReleaseCmd_Click},
          {KESTROVIN_MENU(mnuAccCommRange), "Get &Range", kPlain, {}, &FrmMain::mnuAccCommRange_Click},
          {KESTROVIN_MENU(mnuAccCommAutoRange),
           "Auto-Range",
           kSeparatorAfter,
           {},
           &FrmMain::mnuAccCommAutoRange_Click},
          {KESTROVIN_MENU(mnuAccCommStatus),
           "Get Remote &Status",
           kSeparatorAfter,
           {},
           &FrmMain::mnuAccCommStatus_Click},
          {KESTROVIN_MENU(mnuAccCommQTVSend),
           "&Send QTV Break",
           kPlain,
           {},
           &FrmMain::mnuAccCommQTVSend_Click}},
         &FrmMain::mnuAccousticComm_Click},
        {KESTROVIN_MENU(MnuConfig),
         "&Configuration",
         kPlain,
         {{KESTROVIN_MENU(mnuConfigLocal), "&Local Modem", kPlain, {}, &FrmMain::mnuConfigLocal_Click},
          {KESTROVIN_MENU(mnuConfigRemote),
           "&Remote Modem",
           kSeparatorAfter,
           {},
           &FrmMain::mnuConfigRemote_Click},
          {KESTROVIN_MENU(mnuConfigPCComm),
           "&PC Communications",
           kSeparatorAfter,
           {},
           &FrmMain::mnuConfigPCComm_Click},
          {KESTROVIN_MENU(mnuConfigRange), "Range &Options", kPlain, {}, &FrmMain::mnuConfigRange_Click},
          {KESTROVIN_MENU(mnuConfigSpeed),
           "Speed &Units",
           kSeparatorAfter,
           {},
           &FrmMain::mnuConfigSpeed_Click},
          {KESTROVIN_MENU(mnuAutoConfig), "Auto Configuration", kPlain, {}, &FrmMain::mnuAutoConfig_Click}},
         &FrmMain::MnuConfig_Click},
        {KESTROVIN_MENU(mnuDatalogger),
         "&Datalogger",
         kPlain,
         {{KESTROVIN_MENU(mnuDataloggerEnable),
           "&Enable Datalogger",
           kPlain,
           {},
           &FrmMain::mnuDataloggerEnable_Click},
          {KESTROVIN_MENU(mnuDataloggerDisable),
           "&Disable Datalogger",
           kSeparatorAfter,
           {},
           &FrmMain::mnuDataloggerDisable_Click},
          {KESTROVIN_MENU(mnuDataloggerCheck),
           "&Check Remote Buffer",
           kSeparatorAfter,
           {},
           &FrmMain::mnuDataloggerCheck_Click},
          {KESTROVIN_MENU(mnuDataloggerDownload),
           "Download &Remote Buffer",
           kPlain,
           {},
           &FrmMain::mnuDataloggerDownload_Click},
          {KESTROVIN_MENU(mnuDataloggerSuspend), "&Suspend Download", kDisabled},
          {KESTROVIN_MENU(mnuDataloggerResume), "Resume Down&load", kDisabled | kSeparatorAfter},
          {KESTROVIN_MENU(mnuDataloggerClear),
           "Clear Remote &Buffer",
           kPlain,
           {},
           &FrmMain::mnuDataloggerClear_Click}},
         &FrmMain::mnuDatalogger_Click},
        {KESTROVIN_MENU(mnuTransfer),
         "File &Transfer",
         kPlain,
         {{KESTROVIN_MENU(mnuTransferUpload), "&Send File", kPlain, {}, &FrmMain::mnuTransferUpload_Click},
          {KESTROVIN_MENU(mnuTransferCapture), "&Capture", kPlain, {}, &FrmMain::mnuTransferCapture_Click}},
         &FrmMain::mnuTransfer_Click},
        {KESTROVIN_MENU(mnuDiag),
         "Dia&gnostic",
         kPlain,
         {{KESTROVIN_MENU(mnuDiagNoise), "&Noise Test ", kSeparatorAfter, {}, &FrmMain::mnuDiagNoise_Click},
          {KESTROVIN_MENU(mnuDiagLocalBatt),
           "&Local Battery Check",
           kPlain,
           {},
           &FrmMain::mnuDiagLocalBatt_Click},
          {KESTROVIN_MENU(mnuDiagRemoteBatt),
           "&Remote Battery Check",
           kSeparatorAfter,
           {},
           &FrmMain::mnuDiagRemoteBatt_Click},
          {KESTROVIN_MENU(mnuDiagPing), "&Ping Test", kSeparatorAfter, {}, &FrmMain::mnuDiagPing_Click},
          {KESTROVIN_MENU(mnuDiagFSKCmd),
           "Send FSK Release &Commands...",
           kSeparatorAfter,
           {},
           &FrmMain::mnuDiagFSKCmd_Click},
          {KESTROVIN_MENU(mnuDiagVersion), "&Version", kSeparatorAfter, {}, &FrmMain::mnuDiagVersion_Click},
          {KESTROVIN_MENU(mnuDiagView),
           "View &Modem Commands",
           kPlain,
           {{KESTROVIN_MENU(mnuDiagViewEnable), "Enable ", kCheckable, {}, &FrmMain::mnuDiagViewEnable_Click},
            {KESTROVIN_MENU(mnuDiagViewDisable),
             "Disable",
             kCheckable,
             {},
             &FrmMain::mnuDiagViewDisable_Click}}}},
         &FrmMain::mnuDiag_Click},
        {KESTROVIN_MENU(mnuHelp),
         "&Help",
         kPlain,
         {{KESTROVIN_MENU(mnuHelpAbout), "&About Kestrovin PC", kPlain, {}, &FrmMain::mnuHelpAbout_Click}},
         &FrmMain::mnuHelp_Click},
    };
    return tree;
}

#undef KESTROVIN_MENU

// Fills `menu` with the children of `node`; separators are named after the top-level menu.
void FrmMain::fillMenu(QMenu& menu, const MenuNode& node, const QString& topName, int& separators) {
    // Recurses into submenus with the same counter by reference, so separator numbers keep
    // counting across nested menus within one top-level menu. Example: File gets mnuFileSpc1 to
    // mnuFileSpc3 after Clear Display, View All Disabled Messages and Disable Chat Mode.
    // Diagnostic gets mnuDiagSpc1 to mnuDiagSpc5, because its View submenu adds none.
    for (const MenuNode& item : node.children) {
        QAction* action = nullptr;
        if (item.children.empty()) {
            action = menu.addAction(QString::fromLatin1(item.caption));
        } else {
            QMenu* sub = menu.addMenu(QString::fromLatin1(item.caption));
            fillMenu(*sub, item, topName, separators);
            // For a submenu the stored field is its menuAction, so enabling or checking that field
            // acts on the submenu's entry.
            action = sub->menuAction();
        }
        action->setObjectName(QString::fromLatin1(item.name));
        action->setMenuRole(QAction::NoRole);  // keeps "About" and "Exit" where the tree puts them
        action->setCheckable((item.flags & kCheckable) != 0);
        // Only Suspend Download and Resume Download start disabled, and they carry no handler, so
        // triggering them connects to nothing here.
        action->setEnabled((item.flags & kDisabled) == 0);
        this->*item.member = action;
        // While an exchange holds the modem (a local-only run keeps the menus on), an item does nothing: its
        // commands would cross the running exchange's. What was held during the item's own exchange (a
        // window's Cancel) runs once it has ended, also when it ends in command mode.
        if (item.handler)
            connect(action, &QAction::triggered, this,
                    [this, handler = item.handler] { TalkToModem([this, handler] { (this->*handler)(); }); });
        // Separators get names made of the top menu name, "Spc" and a running number starting at
        // 1.
        if (item.flags & kSeparatorAfter)
            menu.addSeparator()->setObjectName(topName + QStringLiteral("Spc") +
                                               QString::number(++separators));
    }
}

FrmMain& frmMain() {
    return gSlot.get();
}
bool frmMainLoaded() {
    return gSlot.loaded();
}

// buildLayout fills the widget fields, so it runs before the two connect steps.
FrmMain::FrmMain() : platform::Form("frmMain") {
    platform::initResources();
    setWindowTitle(QStringLiteral("Ostrafel Quenvar Kestrovin PC"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    // Fixed single border with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    becomeMainWindow();

    CommPort();  // the port exists from the window's first touch, as a control of it would
    Timer1 = std::make_unique<platform::Timer>([this] { Timer1_Timer(); }, 200);

    buildLayout();
    connectTerminal();
    connectSettingsPanel();
    // Key preview: the window sees every key before the control with the focus.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

FrmMain::~FrmMain() = default;

// Both bit-rate and power rows start with empty captions and disabled SET buttons, so nothing can
// be sent before values are loaded.
void FrmMain::Form_Load() {
    for (size_t i : {0u, 1u}) {
        lblBaud[i]->setCaption("");
        lblPower[i]->setCaption("");
        cmdBaudSet[i]->setEnabled(false);
        cmdPowerSet[i]->setEnabled(false);
    }
    UpDown1->setValue(0);
    ExitCancel = false;
    RlsOnly = false;
    // The exit window stores "1" when its check box is ticked; a missing setting falls back to
    // "0", so the warning shows again.
    gNoShowExit = vb::CInt(vb::Val(platform::GetSetting("KestrovinPC", "NoShows", "frmExit", "0")));
    mUnsavedMsg =
        "A setting has been changed but not saved. Click SET to save this "
        "change or click the Undo Changes button to undo any unsaved changes"
        " (Settings that have been changed are shown in blue).";
}

// The filter sits on the whole application, so every object's events pass through here. Events
// other than key presses go straight on to the base filter.
bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // A key goes first to the focus control and then, when that ignores it, up through its parents:
        // only the first delivery counts, so each key is previewed once.
        QWidget* target = focusWidget() ? focusWidget() : this;
        // Delivery order: the key goes to the focus control, then up to its parents. Only the
        // delivery to the focus control, or to the window when nothing has focus, is previewed.
        if (watched == target) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The key handler takes virtual key codes (F1 = 112 ... F24 = 135; letters as capitals, digits
            // and the blank as themselves; 0 for keys it does not know) and the shift state as the sum of
            // 1 Shift, 2 Ctrl and 4 Alt.
            const int qtKey = key->key();
            int keyCode = 0;
            // Qt's F1 to F24 codes are consecutive, so F5 gives 112 + 4 = 116. Qt_Key_A is 65 and
            // Qt_Key_0 is 48, matching the virtual codes, so Ctrl+Shift+A gives keyCode 65 with
            // shift 3. Arrow keys give 0.
            if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
                keyCode = 112 + (qtKey - Qt::Key_F1);
            else if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) ||
                     (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Space)
                keyCode = qtKey;
            const Qt::KeyboardModifiers held = key->modifiers();
            const int shift = (held & Qt::ShiftModifier ? 1 : 0) | (held & Qt::ControlModifier ? 2 : 0) |
                              (held & Qt::AltModifier ? 4 : 0);
            // Form_KeyDown is called before the copy check, so the copy keys still reach it
            // (Ctrl+C as 67 with shift 2).
            Form_KeyDown(keyCode, shift);
            // A copy is not typing: the key copies the selection made last in the terminal, wherever the
            // focus is (the pane cannot always hand it to the input line), and reaches no key handler.
            if (key->matches(QKeySequence::Copy)) {
                copySelection();
                // Returning true consumes the event, so the focused control never sees the copy
                // keys.
                return true;
            }
        }
    }
    return platform::Form::eventFilter(watched, event);
}

void FrmMain::buildLayout() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The layout decides the size and the window keeps it: a fixed border at any font size.
    root->setSizeConstraint(QLayout::SetFixedSize);
    // The menu bar sits above the body, outside the body's margins.
    root->setMenuBar(buildMenus());

    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 6, 8, 6);
    body->setSpacing(8);
    // The terminal takes all spare width; the side column keeps its natural width.
    body->addWidget(buildTerminal(), 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    Picture1 = new QLabel(this);
    Picture1->setPixmap(QPixmap(QStringLiteral(":/pictures/banner.png")));
    // Fixed to the pixmap's own size, so the banner is never scaled.
    Picture1->setFixedSize(Picture1->sizeHint());
    side->addWidget(Picture1, 0, Qt::AlignRight);
    side->addWidget(buildSettingsPanel());
    side->addWidget(buildResults());
    side->addWidget(buildBatteries());
    side->addWidget(buildLevels());
    side->addWidget(buildDatalogger());
    side->addStretch();
    body->addLayout(side);
    root->addLayout(body);

    // Five panels; ShowFrequencyBand writes the band text into panel 3.
    StatusBar1 = new platform::StatusBar(5, this);
    root->addWidget(StatusBar1);
}

QWidget* FrmMain::buildTerminal() {
    Frame2 = frame("", this);
    auto* box = new QVBoxLayout(Frame2);
    box->setSpacing(4);
    Label1[0] = heading("Terminal", Frame2);
    txtTerminal = new platform::RichText(Frame2);
    txtTerminal->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtTerminal->setMinimumSize(500, 320);
    Label3 = heading("Input", Frame2);
    txtInput = new InputLine(Frame2);
    txtInput->setFont(txtTerminal->font());
    // Tab moves the focus instead of inserting a tab character into the input.
    txtInput->setTabChangesFocus(true);
    QPalette pal = txtInput->palette();
    pal.setColor(QPalette::Base, QColor(kInputGrey));
    txtInput->setPalette(pal);
    // The input line is four text lines tall plus 12 pixels for the frame, whatever the fixed
    // font's size.
    txtInput->setFixedHeight(txtInput->fontMetrics().lineSpacing() * 4 + 12);
    box->addWidget(Label1[0]);
    box->addWidget(txtTerminal, 1);
    box->addWidget(Label3);
    box->addWidget(txtInput);
    return Frame2;
}

// Frame1 is set before buildBaudRates is called, because the bit-rate frame is created inside it.
QWidget* FrmMain::buildSettingsPanel() {
    Frame1 = frame("", this);
    auto* box = new QVBoxLayout(Frame1);
    box->setSpacing(6);
    box->addWidget(buildBaudRates());

    auto* rows = new QWidget(Frame1);
    QGridLayout* grid = panelGrid(rows);
    grid->setContentsMargins(12, 0, 12, 0);  // lines the columns up with the bit-rate frame's
    lblRemoteID = valueBox(rows, true);
    // The ID range 0 to 99 matches the two-digit entry of the ID selection window.
    UpDown1 = upDown(0, 99, rows);
    cmdRemoteSet = setButton(rows);
    // The Remote ID row is row 0 with Label2[1]. The power rows are rows 1 and 2, with Label2[2]
    // and Label2[3].
    settingRow(*grid, 0, caption(Label2, 1, "Remote ID", rows), lblRemoteID, UpDown1, cmdRemoteSet);
    const char* powerTitles[] = {"Local Power Level", "Remote Power Level"};
    // Index 0 is the local modem and 1 the remote, for the power labels, up-downs and SET buttons;
    // each power level runs from 1 to 8.
    for (size_t i : {0u, 1u}) {
        lblPower[i] = valueBox(rows, true);
        UpDown3[i] = upDown(1, 8, rows);
        cmdPowerSet[i] = setButton(rows);
        settingRow(*grid, static_cast<int>(i) + 1,
                   caption(Label2, static_cast<int>(i) + 2, powerTitles[i], rows), lblPower[i], UpDown3[i],
                   cmdPowerSet[i]);
    }
    box->addWidget(rows);

    cmdUndo = button("Undo Changes", Frame1);
    // Starts disabled, so it can be used only once a change is pending.
    cmdUndo->setEnabled(false);
    box->addWidget(cmdUndo, 0, Qt::AlignHCenter);
    return Frame1;
}

// Setting rows fall on grid rows 0 and 3 (i * 3). Each Max row sits just below its setting row,
// and the divider line fills row 2. Downlink is index 0 with caption Label2[0]; Uplink is index 1
// with caption Label2[12].
QWidget* FrmMain::buildBaudRates() {
    Frame3 = frame("Acoustic Baud Rate", Frame1);
    QGridLayout* grid = panelGrid(Frame3);
    const char* titles[] = {"Downlink", "Uplink"};
    const int titleIndex[] = {0, 12};
    for (size_t i : {0u, 1u}) {
        lblBaud[i] = valueBox(Frame3, true);
        // The bit-rate index runs from 1 to 12. ShowLocalBitRate sets UpDown2[0] and then calls
        // UpDown2_Change(0) itself.
        UpDown2[i] = upDown(1, 12, Frame3);
        cmdBaudSet[i] = setButton(Frame3);
        settingRow(*grid, static_cast<int>(i) * 3, caption(Label2, titleIndex[i], titles[i], Frame3),
                   lblBaud[i], UpDown2[i], cmdBaudSet[i]);
    }
    Label4 = new platform::Label(QStringLiteral("Max"), Frame3);
    lblbaud3 = valueBox(Frame3, false);
    maxRow(*grid, 1, Label4, lblbaud3);
    Line1 = new QFrame(Frame3);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    // Spans all four columns so the divider runs under the arrows and SET as well.
    grid->addWidget(Line1, 2, 0, 1, 4);
    Label5 = new platform::Label(QStringLiteral("Max"), Frame3);
    lblbaud2 = valueBox(Frame3, false);
    maxRow(*grid, 4, Label5, lblbaud2);
    return Frame3;
}

// Read-only results in wider boxes, with captions Label2[4] and Label2[5].
QWidget* FrmMain::buildResults() {
    Frame4 = frame("", this);
    QGridLayout* grid = panelGrid(Frame4);
    lblSpeed = valueBox(Frame4, false, kWideValueWidth);
    lblRange = valueBox(Frame4, false, kWideValueWidth);
    grid->addWidget(caption(Label2, 4, "Relative Speed", Frame4), 0, 0);
    grid->addWidget(lblSpeed, 0, 1);
    grid->addWidget(caption(Label2, 5, "Range", Frame4), 1, 0);
    grid->addWidget(lblRange, 1, 1);
    return Frame4;
}

// Only entries 1 (local) and 3 (remote) of lblBatt are created here.
QWidget* FrmMain::buildBatteries() {
    Frame5 = frame("Battery Voltage", this);
    auto* row = new QHBoxLayout(Frame5);
    lblBatt[1] = valueBox(Frame5, false);
    lblBatt[3] = valueBox(Frame5, false);
    row->addWidget(caption(Label2, 8, "Local", Frame5));
    row->addWidget(lblBatt[1]);
    row->addStretch();
    row->addWidget(caption(Label2, 9, "Remote", Frame5));
    row->addWidget(lblBatt[3]);
    return Frame5;
}

// ProgressBar1[0] is the signal bar and ProgressBar1[1] the noise bar, with captions Label2[10]
// and Label2[11]. The Low/High row goes under the bars in column 1 only.
QWidget* FrmMain::buildLevels() {
    Frame6 = frame("", this);
    auto* grid = new QGridLayout(Frame6);
    grid->setVerticalSpacing(4);
    const char* titles[] = {"Signal", "Noise"};
    for (size_t i : {0u, 1u}) {
        ProgressBar1[i] = levelBar(kLevelMax, Frame6);
        const int row = static_cast<int>(i);
        grid->addWidget(caption(Label2, row + 10, titles[i], Frame6), row, 0);
        grid->addWidget(ProgressBar1[i], row, 1);
    }
    grid->addLayout(scaleEnds(caption(Label2, 13, "Low", Frame6), caption(Label2, 14, "High", Frame6)), 2, 1);
    grid->setColumnStretch(1, 1);
    return Frame6;
}

// The fill bar runs from 0 to 100, with Empty and Full as Label2[16] and Label2[17].
QWidget* FrmMain::buildDatalogger() {
    Frame8 = frame("Remote Datalogger", this);
    auto* box = new QVBoxLayout(Frame8);
    box->setSpacing(2);
    ProgressBar2 = levelBar(100, Frame8);
    box->addWidget(ProgressBar2);
    box->addLayout(scaleEnds(caption(Label2, 16, "Empty", Frame8), caption(Label2, 17, "Full", Frame8)));
    return Frame8;
}

// Each top-level menu restarts its separator count at 0. Its field receives the menu's action,
// named like the menu itself.
QMenuBar* FrmMain::buildMenus() {
    auto* bar = new QMenuBar(this);
    for (const MenuNode& top : menuTree()) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(top.caption));
        const QString name = QString::fromLatin1(top.name);
        menu->setObjectName(name);
        int separators = 0;
        fillMenu(*menu, top, name, separators);
        this->*top.member = menu->menuAction();
        (this->*top.member)->setObjectName(name);
        // The top-level handler is connected directly to aboutToShow and runs each time the menu
        // opens. Unlike item handlers, it is not wrapped in TalkToModem.
        connect(menu, &QMenu::aboutToShow, this, top.handler);
    }
    return bar;
}
