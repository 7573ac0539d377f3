/*
 * A dialog that works out either the battery capacity a deployment needs or how long a pack lasts,
 * for one large file or for periodic messages, and shows the answer in a message box. The
 * constructor lays out the controls and connects their handlers. Form_Load fills the bit rate list
 * and then takes saved settings or defaults, and Form_Unload writes the link's and the planner's
 * lines back to the settings file. Calculate runs only after InputProblem finds nothing: Inputs
 * gathers the figures and also stores the pack capacity and transmit current in the shared
 * gBattCapacity and gTxCurrent, and Calculate passes them to one of the four battery_calc
 * functions.
 */
#include "planner/frm_batt_calc.h"

#include <QBoxLayout>
#include <QFile>
#include <QGridLayout>
#include <functional>

#include "link/settings_file.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "planner/planner_settings.h"
#include "platform/dialogs.h"

namespace {

// The dialog's instance; frmBattCalc, frmBattCalcLoaded and the config-lines hooks below all reach
// it through this slot.
platform::FormSlot<FrmBattCalc> gSlot;

// The end of a run writes the planner's lines too: it loads the window (hidden) for them, and its unload
// then rewrites the file in the same full form. Installed while the program's statics are made, so it is
// in place wherever this window is part of the program.
[[maybe_unused]] const ConfigLinesOwner kOwnerBefore = SetConfigLinesOwner({
    [] { gSlot.get(); },
    [] { return PlannerConfigLines(gSlot.get()); },
    [] { gSlot.unloadIfLoaded(); },
});

const char* const kWarningTitle = "Kestrovin PC";
const char* const kPositiveOnly = "Please Enter Positive Numbers Only";
constexpr int kFullPower = 8;
// The standard packs' ampere-hours, in the order of their options.
constexpr std::array<float, 3> kPackAmpHours{18, 28, 28};
// The slider's top and starting value, where the alkaline derating factor is exactly 1, so a pack
// at this temperature counts at full capacity.
constexpr int kDesignTemperature = 21;
constexpr int kLargeTemperatureStep = 5;

std::string Text(const QLineEdit& edit) {
    return edit.text().toStdString();
}

void Warn(const std::string& text) {
    platform::MsgBox(text, platform::vbExclamation, kWarningTitle);
}

// A text read as a whole number: one number, rounded within 32 bits, and not below 0.
bool PositiveWhole(const QLineEdit& edit) {
    const auto number = vb::Number(Text(edit));
    // A text that is not a number, or that rounds beyond 32 bits, fails. Rounding is half to even,
    // so "2.5" becomes 2 and passes, and "-0.4" becomes 0 and also passes.
    const auto whole = number ? WholeNumber(*number) : std::nullopt;
    return whole && *whole >= 0;
}

// A count the calculation needs: its own request when empty, then a positive whole number.
std::optional<std::string> CountProblem(const QLineEdit& edit, const char* whenEmpty) {
    // Emptiness is tested first, so an empty box gets its own request rather than the general
    // positive-numbers warning.
    if (edit.text().isEmpty()) return whenEmpty;
    if (!PositiveWhole(edit)) return kPositiveOnly;
    return std::nullopt;
}

platform::Label* AddCaption(QGridLayout& grid, const QString& text, int row, int column) {
    auto* label = new platform::Label(text);
    grid.addWidget(label, row, column);
    return label;
}

template <class Widget>
Widget* Place(QGridLayout& grid, Widget* widget, int row, int column, int columnSpan = 1) {
    grid.addWidget(widget, row, column, 1, columnSpan);
    return widget;
}

// A value box: framed, its text centred.
platform::Label* AddValueBox(QGridLayout& grid, int row, int column) {
    auto* label = Place(grid, new platform::Label, row, column);
    label->setBordered(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Options inside `frame` form one group, as a frame's options do; selecting one runs `onClick`.
template <size_t N>
void AddOptions(QWidget& frame, QBoxLayout& layout, std::array<QRadioButton*, N>& options,
                const std::array<const char*, N>& captions, const std::function<void(int)>& onClick) {
    for (size_t i = 0; i < N; ++i) {
        options[i] = new QRadioButton(captions[i], &frame);
        layout.addWidget(options[i]);
        // toggled fires both when an option is cleared and when it is selected; acting only on
        // selection runs onClick once per change, with the index of the newly chosen option.
        QObject::connect(options[i], &QRadioButton::toggled, options[i], [onClick, i](bool selected) {
            if (selected) onClick(static_cast<int>(i));
        });
    }
}

// Hidden inputs keep their place, so the window does not jump when the choice changes.
void KeepPlaceWhenHidden(std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
}

}  // namespace

void SetOption(QRadioButton& option, bool selected) {
    if (selected) {
        option.setChecked(true);
        return;
    }
    // The group refuses to clear its selected option; a stored "False" still must.
    const bool exclusive = option.autoExclusive();
    option.setAutoExclusive(false);
    option.setChecked(false);
    // Restoring the flag keeps later clicks in the group mutually exclusive.
    option.setAutoExclusive(exclusive);
}

FrmBattCalc::FrmBattCalc() : platform::Form("frmBattCalc") {
    setWindowTitle("Battery Capacity Calculation");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont bold = font();
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    setFont(bold);

    auto* top = new QVBoxLayout(this);
    // The window takes its layout's size and cannot be resized; hidden rows keep their place, so
    // the size does not change either.
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* calcRow = new QHBoxLayout;
    top->addLayout(calcRow);
    AddOptions<2>(*this, *calcRow, optCalc,
                  {"Calculate Battery Capacity", "Calculate Battery Deployment Length"},
                  [this](int i) { optCalc_Click(i); });

    Frame1 = new QGroupBox;
    top->addWidget(Frame1);
    auto* grid = new QGridLayout(Frame1);
    int row = 0;
    Label5 = AddCaption(*grid, "Length of Deployment", row, 0);
    txtDays = Place(*grid, new QLineEdit, row, 1);
    Label3 = AddCaption(*grid, "Days", row, 2);

    Label4 = AddCaption(*grid, "Basis", ++row, 0);
    Frame2 = Place(*grid, new QGroupBox, row, 1, 3);
    auto* basisRow = new QHBoxLayout(Frame2);
    AddOptions<2>(*Frame2, *basisRow, optBasis, {"One Large File", "Periodic Data"},
                  [this](int i) { optBasis_Click(i); });

    Label2[0] = AddCaption(*grid, "Number of Bytes to Upload", ++row, 0);
    txtUpload = Place(*grid, new QLineEdit, row, 1);
    Label2[1] = AddCaption(*grid, "Number of Bytes per Message", ++row, 0);
    txtMessage = Place(*grid, new QLineEdit, row, 1);
    Label2[2] = AddCaption(*grid, "Interval that message is sent", ++row, 0);
    txtInterval = Place(*grid, new QLineEdit, row, 1);
    Label6 = AddCaption(*grid, "Minutes", row, 2);

    Label1[0] = AddCaption(*grid, "Acoustic Baud Rate", ++row, 0);
    cboBaud = Place(*grid, new QComboBox, row, 1);

    Label1[4] = AddCaption(*grid, "Transmit Power Level", ++row, 0);
    UpDown2 = Place(*grid, new platform::UpDown(1, kFullPower, 1), row, 1);
    UpDown2->onChange = [this] { UpDown2_Change(); };
    lblS6 = AddValueBox(*grid, row, 2);
    lblS6->setBackColor(palette().color(QPalette::HighlightedText).rgb());

    Label8 = AddCaption(*grid, "Water Temperature", ++row, 0);
    Slider1 = Place(*grid, new QSlider(Qt::Horizontal), row, 1);
    // The settings reader takes this range from the slider, so changing it here also changes which
    // stored temperatures are accepted.
    Slider1->setRange(-20, kDesignTemperature);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(kLargeTemperatureStep);
    Slider1->setValue(kDesignTemperature);
    connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_Change(); });
    lblTemp = AddValueBox(*grid, row, 2);
    Label9 = AddCaption(*grid, "C", row, 3);

    Frame4 = Place(*grid, new QGroupBox("Battery Amp-Hours"), ++row, 0, 4);
    auto* packs = new QVBoxLayout(Frame4);
    AddOptions<4>(*Frame4, *packs, optModel,
                  {"DXQ-410 (18 A-Hr)", "DXQ-420 (28 A-Hr)", "KL-50 (28 A-Hr)", "Custom:"}, [](int) {});
    txtAmpHours = new QLineEdit(Frame4);
    packs->addWidget(txtAmpHours);

    Label7 = AddCaption(*grid, "Battery Chemistry", ++row, 0);
    Frame3 = Place(*grid, new QGroupBox, row, 1, 3);
    auto* chemistry = new QHBoxLayout(Frame3);
    AddOptions<2>(*Frame3, *chemistry, optChem, {"Alkaline", "Lithium"}, [this](int i) { optChem_Click(i); });
    // Lithium cannot be picked, and Inputs treats the pack as alkaline only when optChem[0] is
    // selected.
    optChem[1]->setEnabled(false);

    // One of the upload and message rows shows at a time; the interval's place stays beneath either.
    KeepPlaceWhenHidden({Label5, txtDays, Label3, Label2[2], txtInterval, Label6});
    cmdCalc = new QPushButton("Calculate");
    top->addWidget(cmdCalc, 0, Qt::AlignHCenter);
    connect(cmdCalc, &QPushButton::clicked, this, [this] { cmdCalc_Click(); });
}

void FrmBattCalc::Form_Load() {
    for (int i = BaudRateTable::lower(); i <= BaudRateTable::upper(); ++i)
        cboBaud->addItem(QString::fromStdString(vb::Dec(gBaudRates[i])));
    // A chosen rate comes only from the defaults, the saved ABaud value or the user; until then
    // Inputs returns nothing.
    cboBaud->setCurrentIndex(-1);  // a filled list still has no rate chosen
    // Without a settings file the defaults apply. A file that cannot be read leaves the values set
    // by the constructor.
    if (!QFile::exists(ConfigFilePath()))
        SetDefaults();
    else if (const auto lines = ReadConfigLines())
        ReadPlannerSettings(*this, *lines);
    // The design values change nothing, so their texts are written here.
    Slider1_Change();
    UpDown2_Change();
}

bool FrmBattCalc::Form_Unload() {
    // Nothing is written when the file is missing, so unloading never creates it. The file gets
    // the link's lines followed by the planner's lines.
    if (QFile::exists(ConfigFilePath())) {
        std::vector<std::string> lines = LinkConfigLines();
        const std::vector<std::string> planner = PlannerConfigLines(*this);
        lines.insert(lines.end(), planner.begin(), planner.end());
        WriteConfigLines(lines);
    }
    return false;
}

void FrmBattCalc::SetDefaults() {
    txtDays->setText("1");
    txtUpload->setText("0");
    txtInterval->setText("1");
    txtMessage->setText("0");
    cboBaud->setCurrentIndex(5);  // 1200 bit/s
    // The default water temperature is 0 degrees, so an alkaline pack is derated by 0.75: a 28 A-h
    // pack counts as 21 A-h.
    Slider1->setValue(0);
    // At this point no option is selected yet, so each selection toggles and runs its click
    // handler, which sets which rows are shown.
    SetOption(*optBasis[0], true);
    SetOption(*optChem[0], true);
    SetOption(*optCalc[0], true);
}

void FrmBattCalc::optBasis_Click(int index) {
    const bool oneFile = index == 0;
    for (QWidget* upload : std::initializer_list<QWidget*>{Label2[0], txtUpload}) upload->setVisible(oneFile);
    for (QWidget* periodic :
         std::initializer_list<QWidget*>{Label2[1], Label2[2], txtMessage, txtInterval, Label6})
        periodic->setVisible(!oneFile);
}

void FrmBattCalc::optCalc_Click(int index) {
    for (QWidget* days : std::initializer_list<QWidget*>{txtDays, Label5, Label3})
        days->setVisible(index == 0);
}

void FrmBattCalc::optChem_Click(int /*index*/) {}

void FrmBattCalc::Slider1_Change() {
    lblTemp->setCaption(vb::Str(Slider1->value()));
}

void FrmBattCalc::UpDown2_Change() {
    const int level = UpDown2->value();
    // Each level below full power shows 3 dB less: level 6 gives (8 - 6) * -3, shown as "-6 dB",
    // and level 8 shows "FULL".
    lblS6->setCaption(level < kFullPower ? vb::Dec((kFullPower - level) * -3) + " dB" : "FULL");
}

void FrmBattCalc::cmdCalc_Click() {
    // Input problems are reported first. Calculate returns nothing when no bit rate is chosen or
    // when a figure does not fit single precision or 32 bits, and that case gets the
    // positive-numbers warning.
    if (const auto problem = InputProblem()) return Warn(*problem);
    const auto report = Calculate();
    if (!report) return Warn(kPositiveOnly);
    platform::MsgBox(report->text, report->style, report->title);
}

std::optional<std::string> FrmBattCalc::InputProblem() const {
    // Only the capacity calculation uses the number of days, so the days box is checked only for
    // that choice.
    if (optCalc[0]->isChecked())
        if (auto problem = CountProblem(*txtDays, "Please Enter the Number of Days")) return problem;
    if (optBasis[0]->isChecked()) {
        if (auto problem = CountProblem(*txtUpload, "Please Enter the Number of Bytes to Upload"))
            return problem;
    } else {
        if (txtMessage->text().isEmpty()) return "Please Enter the Number of Bytes Per Message";
        if (txtInterval->text().isEmpty()) return "Please Enter the Message Interval";
        // An interval of 0 passes this check; CalcMessageConsumption then reports a zero interval
        // with its own message.
        if (!PositiveWhole(*txtMessage) || !PositiveWhole(*txtInterval)) return kPositiveOnly;
    }
    // The custom capacity is checked only when its option is selected, and it must be at least 1.
    if (optModel[3]->isChecked()) {
        const auto ampHours = vb::Number(Text(*txtAmpHours));
        if (!ampHours || *ampHours < 1) return kPositiveOnly;
    }
    return std::nullopt;
}

std::optional<float> FrmBattCalc::PackCapacity() const {
    for (size_t i = 0; i < kPackAmpHours.size(); ++i)
        if (optModel[i]->isChecked()) return kPackAmpHours[i];
    // The custom number, also when no pack is chosen.
    return SingleValue(vb::Val(Text(*txtAmpHours)));
}

std::optional<PlannerInputs> FrmBattCalc::Inputs() {
    const auto capacity = PackCapacity();
    if (!capacity) return std::nullopt;
    // These shared values are stored before the bit rate check, so they change even when Calculate
    // then stops for lack of a rate.
    gBattCapacity = *capacity;
    gTxCurrent = gTxCurrentTable[UpDown2->value()];
    const int row = cboBaud->currentIndex();
    // A row of -1 means no rate is chosen; Form_Load leaves the list that way, and a stored ABaud
    // of -1 restores it.
    if (row < 0) return std::nullopt;

    PlannerInputs in;
    // Every box is read, including the hidden ones; each calculation uses only the fields its
    // formula needs.
    in.uploadBytes = vb::Val(Text(*txtUpload));
    in.messageBytes = vb::Val(Text(*txtMessage));
    in.intervalMinutes = vb::Val(Text(*txtInterval));
    in.days = vb::Val(Text(*txtDays));
    in.bitRate = gBaudRates[row + 1];
    in.temperature = Slider1->value();
    in.alkaline = optChem[0]->isChecked();
    in.capacity = gBattCapacity;
    in.txCurrent = gTxCurrent;
    in.standbyCurrent = gStandbyCurrent;
    return in;
}

std::optional<PlannerReport> FrmBattCalc::Calculate() {
    const auto in = Inputs();
    if (!in) return std::nullopt;
    const bool oneFile = optBasis[0]->isChecked();
    // The two option groups together pick one of the four calculations.
    if (optCalc[0]->isChecked()) return oneFile ? CalcUploadConsumption(*in) : CalcMessageConsumption(*in);
    return oneFile ? CalcUploadLife(*in) : CalcMessageLife(*in);
}

FrmBattCalc& frmBattCalc() {
    return gSlot.get();
}
bool frmBattCalcLoaded() {
    return gSlot.loaded();
}
