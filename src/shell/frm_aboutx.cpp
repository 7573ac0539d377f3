/*
 * Builds the About window in code: two resource pictures, three bold centred lines and a default
 * OK button, at a fixed size. The window has no frame, so paintEvent draws a one-pixel blue border
 * itself. reject is routed to cmdOK_Click, so closing the window always goes through Unload.
 * frmAboutx and frmAboutxLoaded reach the window only through this file's FormSlot.
 */
#include "shell/frm_aboutx.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPixmap>

namespace {

platform::FormSlot<FrmAboutx> gSlot;

// QColor built from a QRgb ignores the alpha byte, so this is opaque pure blue.
constexpr QRgb kFrameBlue = 0x0000FF;

QLabel* Picture(const QString& resource, QWidget* parent) {
    auto* picture = new QLabel(parent);
    picture->setPixmap(QPixmap(resource));
    return picture;
}

template <class W>
W* Bold(W* widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
    return widget;
}

platform::Label* CentredLine(const char* text, QWidget* parent) {
    auto* label = Bold(new platform::Label(QString::fromLatin1(text), parent));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

FrmAboutx::FrmAboutx() : platform::Form("frmAboutx") {
    platform::initResources();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    picIcon = Picture(QStringLiteral(":/pictures/icon.png"), this);
    picLogo = Picture(QStringLiteral(":/pictures/banner.png"), this);
    lblTitle = CentredLine("KestrovinPC", this);
    // KESTROVIN_VERSION must expand to a string literal, because it is joined to "Version " at
    // compile time.
    lblVersion = CentredLine("Version " KESTROVIN_VERSION, this);
    lblRights = CentredLine("Copyright (C) the KestrovinPC authors. All rights reserved.", this);
    cmdOK = Bold(new QPushButton(QStringLiteral("OK"), this));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(14, 12, 14, 12);
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(picIcon);
    pictures->addStretch();
    pictures->addWidget(picLogo);
    top->addLayout(pictures);
    for (QWidget* line : {lblTitle, lblVersion, lblRights}) top->addWidget(line);
    top->addWidget(cmdOK, 0, Qt::AlignHCenter);
    top->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmAboutx::cmdOK_Click() {
    Unload();
}

void FrmAboutx::reject() {
    cmdOK_Click();
}

void FrmAboutx::paintEvent(QPaintEvent* event) {
    platform::Form::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(kFrameBlue));
    // A one-pixel pen covers one pixel more than the rectangle's width, so the rectangle is shrunk
    // by one at the right and bottom. On a 200 by 100 window the border then runs over x 0 to 199
    // and y 0 to 99, all inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

FrmAboutx& frmAboutx() {
    return gSlot.get();
}
bool frmAboutxLoaded() {
    return gSlot.loaded();
}
