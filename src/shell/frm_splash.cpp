#include "shell/frm_splash.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "link/command_exchange.h"
#include "link/settings_file.h"
#include "link/shared_state.h"
#include "platform/clock.h"
#include "shell/frm_main.h"
#include "shell/startup.h"

namespace {

platform::FormSlot<FrmSplash> gSlot;

constexpr QRgb kDarkBlue = 0x000080;
constexpr QRgb kWhite = 0xFFFFFF;
// The splash stays at least this long, however quickly the start-up work is done.
constexpr double kSplashSeconds = 3.0;

platform::Label* BoldLabel(const char* text, double points, QWidget* parent) {
    auto* label = new platform::Label(QString::fromLatin1(text), parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(points);
    label->setFont(font);
    label->setForeColor(kWhite);
    return label;
}

}  // namespace

FrmSplash& frmSplash() {
    return gSlot.get();
}
bool frmSplashLoaded() {
    return gSlot.loaded();
}

void StartProgram() {
    frmSplash();
}

FrmSplash::FrmSplash() : platform::Form("frmSplash") {
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(kDarkBlue));
    setPalette(pal);
    buildLayout();
}

void FrmSplash::buildLayout() {
    Picture1 = new QLabel(this);
    Picture1->setPixmap(QPixmap(QStringLiteral(":/pictures/icon.png")));
    Label1 = BoldLabel("KESTROVIN PC", 12, this);
    Label2 = BoldLabel("Version " KESTROVIN_VERSION " (" __DATE__ ")", 9.75, this);
    Label2->setAlignment(Qt::AlignCenter);
    Animation1 = new platform::Animation(this);

    auto* heading = new QHBoxLayout;
    heading->addWidget(Picture1);
    heading->addWidget(Label1);
    heading->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addLayout(heading);
    column->addWidget(Animation1, 1, Qt::AlignCenter);
    column->addWidget(Label2);
}

void FrmSplash::Form_Load() {
    // The monotonic clock: a start just before midnight must not keep the splash up for a day.
    const double shownAt = platform::clock().monotonic();
    Show();
    // Without its clip the splash simply shows no animation.
    if (Animation1->open(QStringLiteral(":/clips/SplashAnim.png"))) Animation1->play();

    InitGlobals();
    ReadConfigFile();
    OpenCommPort();

    while (platform::clock().monotonic() < shownAt + kSplashSeconds) platform::DoEvents();

    frmMain().Show();
    Unload(platform::vbFormCode);
    gRemoteFound = false;
    InitializeModems();
}

bool FrmSplash::Form_Unload() {
    // The unloaded window lives on until it is reclaimed; its clip need not keep ticking meanwhile.
    Animation1->close();
    return false;
}
