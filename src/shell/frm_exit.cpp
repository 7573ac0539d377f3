#include "shell/frm_exit.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <string>

#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/settings_store.h"
#include "shell/dialog_helpers.h"
#include "shell/frm_main.h"
#include "shell/shutdown.h"

namespace {

platform::FormSlot<FrmExit> gSlot;

constexpr int kTabs = 5;
constexpr const char* kOkHint = "   Press OK to Continue to Exit.";
// A tab stop every few average characters puts the OK hint at the right under the warning's lines.
constexpr int kCharsPerTab = 3;

// Seven lines, the last one empty; the blanks and tabs place the two button hints under the warning.
std::string WarningText() {
    const std::string crLf = vb::vbCrLf;
    return "WARNING!! You are Exiting with Idle Time Set to " + crLf +
           "Infinite. This Will Not Allow the Modem to Enter Low " + crLf +
           "Power Mode. If the Modem is Battery Powered, this " + crLf +
           "Setting will result in Reduced Battery Life." + std::string(16, ' ') + crLf +
           std::string(kTabs, '\t') + kOkHint + std::string(37, ' ') + crLf +
           "Press Cancel to Change Configuration." + crLf;
}

// Tab stops and a width that keep the OK hint whole on its line: the trailing blanks of the lines hang
// past the edge instead of wrapping, and no line is cut.
void FitWarningText(platform::RichText& box) {
    const QFontMetricsF metrics(box.font());
    const qreal tab = kCharsPerTab * metrics.averageCharWidth();
    box.setTabStopDistance(tab);
    qreal widest = kTabs * tab + metrics.horizontalAdvance(QString::fromLatin1(kOkHint));
    for (const QString& line : QString::fromStdString(WarningText()).split(QStringLiteral("\r\n")))
        if (!line.contains(QLatin1Char('\t')))
            widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
    const qreal margins = 2 * (box.document()->documentMargin() + box.frameWidth()) +
                          box.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    box.setMinimumWidth(static_cast<int>(std::ceil(widest + margins)) + 1);
}

}  // namespace

FrmExit::FrmExit() : platform::Form("FrmExit") {
    setWindowTitle(QStringLiteral("Warning"));
    // Sizable, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    // Made in tab order: check box, message, OK, Cancel.
    chkNoShowExit = new QCheckBox(QStringLiteral("Don't show me this message again"), this);
    txtMessage = new platform::RichText(this);
    QPalette pal = txtMessage->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    txtMessage->setPalette(pal);
    txtMessage->setText(WarningText());
    FitWarningText(*txtMessage);

    auto* top = new QVBoxLayout(this);
    top->addWidget(txtMessage, 1);
    top->addWidget(chkNoShowExit);
    QBoxLayout& buttons = dialog_helpers::AddRow(*top);
    buttons.addStretch();
    cmdOK = dialog_helpers::AddButton(buttons, QStringLiteral("OK"), [this] { cmdOK_Click(); });
    cmdCancel = dialog_helpers::AddButton(buttons, QStringLiteral("Cancel"), [this] { cmdCancel_Click(); });
    resize(480, 260);
}

void FrmExit::Form_Load() {
    DisableCloseButton(*this, true);
}

void FrmExit::reject() {
    cmdCancel_Click();
}

void FrmExit::noteNoShowChoice() {
    if (!chkNoShowExit->isChecked()) return;
    gNoShowExit = kVbTrue;
    platform::SaveSetting("KestrovinPC", "NoShows", "frmExit", "1");
}

void FrmExit::cmdOK_Click() {
    noteNoShowChoice();
    Unload();
}

void FrmExit::cmdCancel_Click() {
    noteNoShowChoice();
    frmMain().ExitCancel = true;
    Unload();
}

FrmExit& frmExit() {
    return gSlot.get();
}
bool frmExitLoaded() {
    return gSlot.loaded();
}
