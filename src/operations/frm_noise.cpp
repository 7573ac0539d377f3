#include "operations/frm_noise.h"

#include <QBoxLayout>

#include "link/shared_state.h"
#include "operations/noise_graph.h"
#include "operations/noise_test.h"

namespace {

platform::FormSlot<FrmNoise> gSlot;

// The graph's drawing area in pixels: 31 steps of 12 across, so every 6-pixel bar stands clear.
constexpr int kGraphWidth = 372;
constexpr int kGraphHeight = 190;
constexpr QRgb kLegendBack = 0xC0C0C0;
constexpr QRgb kLegendGreen = 0x00C000;  // darker than the bars' green, to be read on grey

struct LegendEntry {
    const char* caption;
    QRgb colour;
};
constexpr std::array<LegendEntry, 4> kLegend{{
    {"Very Noisy", kVeryNoisyColour},
    {"Noisy", kNoisyColour},
    {"Normal", kLegendGreen},
    {"No Signal", kNoSignalColour},
}};

}  // namespace

FrmNoise::FrmNoise() : platform::Form("frmNoise") {
    platform::UseFixedDialogLook(*this, "Noise Test");

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = new platform::Label("Noise Level", this);
    top->addWidget(Label1);

    auto* row = new QHBoxLayout;
    top->addLayout(row);
    Picture1 = new platform::PictureBox(kGraphWidth, kGraphHeight, this);
    row->addWidget(Picture1);

    Frame1 = new QGroupBox("Level", this);
    Frame1->setAutoFillBackground(true);
    QPalette grey = Frame1->palette();
    grey.setColor(QPalette::Window, QColor::fromRgb(kLegendBack));
    Frame1->setPalette(grey);
    auto* legend = new QVBoxLayout(Frame1);
    for (size_t i = 0; i < kLegend.size(); ++i) {
        Label2[i] = new platform::Label(kLegend[i].caption, Frame1);
        Label2[i]->setForeColor(kLegend[i].colour);
        legend->addWidget(Label2[i]);
        if (i + 1 < kLegend.size()) legend->addStretch();
    }
    row->addWidget(Frame1);

    cmdStop = new QPushButton("Halt Test", this);
    cmdStop->setAutoDefault(false);
    top->addWidget(cmdStop, 0, Qt::AlignHCenter);
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
}

void FrmNoise::cmdStop_Click() {
    StopNoiseTest();
}

bool FrmNoise::Form_Unload() {
    // Closing the window stops the test; the unload the stop itself brings finds the flag already clear.
    if (gNoiseTestOn) StopNoiseTest();
    return false;
}

FrmNoise& frmNoise() {
    return gSlot.get();
}
bool frmNoiseLoaded() {
    return gSlot.loaded();
}
void UnloadFrmNoise() {
    gSlot.unloadIfLoaded();
}
