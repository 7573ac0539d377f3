#include "planner/planner_settings.h"

#include <QByteArray>
#include <QLineEdit>
#include <QString>
#include <cmath>
#include <functional>

#include "link/settings_file.h"
#include "link/vb_text.h"
#include "planner/frm_batt_calc.h"
#include "platform/controls.h"

namespace {

// One key: the value written from its control, and the reading of a value into it (false: the control
// cannot take it).
struct PlannerSetting {
    std::string key;
    std::function<std::string()> written;
    std::function<bool(const std::string&)> read;
};

// Typed texts are kept as UTF-8.
std::string Typed(const QLineEdit& edit) {
    return edit.text().toStdString();
}

// A number typed in a text box: it comes back as the number the value starts with, in plain decimal with
// the digits a double holds. One too large to hold ("&H" and hundreds of digits) is no value: it would show,
// and go back, as "inf".
PlannerSetting NumberText(const char* key, QLineEdit* edit) {
    return {key, [edit] { return Typed(*edit); },
            [edit](const std::string& value) {
                const double number = vb::Val(value);
                if (!std::isfinite(number)) return false;
                edit->setText(QString::fromStdString(vb::CStrDouble(number)));
                return true;
            }};
}

// The property of a text box that holds the bytes read for it from the file.
constexpr const char* kBytesRead = "bytesRead";

// A value read for a text box, as the box shows it: as UTF-8, the form typed texts are kept in, unless its
// bytes are not UTF-8 (a file written on another system): then one character per byte, as the program
// shows any bytes.
QString Shown(const std::string& bytes) {
    const QString utf8 = QString::fromStdString(bytes);
    return utf8.toStdString() == bytes ? utf8 : platform::fromBytes(bytes);
}

// A text taken as it is: while its box still shows the value read, that value goes back byte for byte.
PlannerSetting PlainText(const char* key, QLineEdit* edit) {
    return {key,
            [edit] {
                const std::string read = edit->property(kBytesRead).toByteArray().toStdString();
                return edit->text() == Shown(read) ? read : Typed(*edit);
            },
            [edit](const std::string& value) {
                edit->setText(Shown(value));
                edit->setProperty(kBytesRead, QByteArray::fromStdString(value));
                return true;
            }};
}

// A whole number a control holds between `lowest` and `highest`: written with the sign position, read
// rounded.
PlannerSetting Whole(const char* key, int lowest, int highest, std::function<int()> get,
                     std::function<void(int)> set) {
    return {key, [get = std::move(get)] { return vb::Str(get()); },
            [lowest, highest, set = std::move(set)](const std::string& value) {
                const double number = vb::RoundHalfEven(vb::Val(value));
                if (!(number >= lowest && number <= highest)) return false;
                set(static_cast<int>(number));
                return true;
            }};
}

// The options of a group as "<name>0", "<name>1", ...: "True" when selected, else "False".
template <size_t N>
void AddOptions(std::vector<PlannerSetting>& settings, const std::string& name,
                const std::array<QRadioButton*, N>& options) {
    for (size_t i = 0; i < N; ++i) {
        QRadioButton* option = options[i];
        settings.push_back({name + std::to_string(i),
                            [option] { return option->isChecked() ? "True" : "False"; },
                            [option](const std::string& value) {
                                if (value != "True" && value != "False") return false;
                                SetOption(*option, value == "True");
                                return true;
                            }});
    }
}

// Every planner key in the file's order.
std::vector<PlannerSetting> PlannerSettings(const FrmBattCalc& form) {
    QSlider* slider = form.Slider1;
    QComboBox* list = form.cboBaud;
    platform::UpDown* power = form.UpDown2;
    std::vector<PlannerSetting> settings{
        Whole(
            "Temp", slider->minimum(), slider->maximum(), [slider] { return slider->value(); },
            [slider](int v) { slider->setValue(v); }),
        NumberText("Days", form.txtDays),
        NumberText("Upload", form.txtUpload),
        NumberText("Message", form.txtMessage),
        NumberText("Interval", form.txtInterval),
        Whole(
            "ABaud", -1, list->count() - 1, [list] { return list->currentIndex(); },
            [list](int row) { list->setCurrentIndex(row); }),
    };
    AddOptions(settings, "Basis", form.optBasis);
    AddOptions(settings, "Chem", form.optChem);
    AddOptions(settings, "Calc", form.optCalc);
    AddOptions(settings, "Model", form.optModel);
    settings.push_back(PlainText("Custom", form.txtAmpHours));
    settings.push_back(Whole(
        "PLevel", power->min(), power->max(), [power] { return power->value(); },
        [power](int v) { power->setValue(v); }));
    return settings;
}

}  // namespace

void ReadPlannerSettings(FrmBattCalc& form, const std::vector<std::string>& lines) {
    const std::vector<PlannerSetting> settings = PlannerSettings(form);
    for (const std::string& line : lines)
        for (const PlannerSetting& setting : settings)
            if (const auto value = ConfigValue(line, setting.key)) setting.read(*value);
}

std::vector<std::string> PlannerConfigLines(const FrmBattCalc& form) {
    std::vector<std::string> lines;
    for (const PlannerSetting& setting : PlannerSettings(form))
        lines.push_back(ConfigLine(setting.key, setting.written()));
    return lines;
}
