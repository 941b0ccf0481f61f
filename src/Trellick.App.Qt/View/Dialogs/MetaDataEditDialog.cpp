/*
 * Loads one shot's metadata into line edits, checks what the user typed and writes it back through
 * the controller. An OK click runs Validation, then the confirmation, then UpdateMetadata, and a
 * refusal or failure at any step leaves the dialog open with its text. The line edits are the only
 * store between these steps: Validation rewrites the coordinates field in hemisphere form, and
 * UpdateMetadata reads that result back, so it must run after a Validation that succeeded.
 */
#include "View/Dialogs/MetaDataEditDialog.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <algorithm>
#include <regex>

#include <QApplication>

#include "Controller/IAppController.h"
#include "Record/ShotMetadata.h"
#include "Record/ShotMetadataUpdateInfo.h"
#include "View/ViewContext.h"
#include "View/ViewUtil.h"
#include "View/WidgetUtil.h"

namespace {

constexpr int kNamesPerLine = 4;
constexpr size_t kDecimals = 5; // of a coordinate in the hemisphere form
// The largest uint32_t, the type that ToClipNumber casts to.
constexpr unsigned long long kMaxNumber = 4294967295ULL;

QString CommonText(const char* key)
{
    return QCoreApplication::translate("Common", key);
}

std::string Utf8(const QLineEdit& edit)
{
    return edit.text().toStdString();
}

// regex_match must cover the whole text, so the patterns need no ^ or $.
bool Matches(const std::string& text, const char* pattern)
{
    return std::regex_match(text, std::regex(pattern, std::regex::ECMAScript));
}

// A scene or take number: 1 to 4294967295 without leading zeros.
bool IsClipNumber(const std::string& text)
{
    // Digits only: strtoull alone would also take leading spaces, a sign or trailing text.
    if (!Matches(text, "[1-9]|[1-9][0-9]+"))
        return false;
    // strtoull sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number. 4294967296 still fits unsigned long long and is refused by kMaxNumber instead.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    return errno != ERANGE && value <= kMaxNumber;
}

// An empty field gives 0, the value that LoadMetadata shows as an empty field. Other text must
// have passed IsClipNumber, as the cast would wrap 4294967296 to 0.
uint32_t ToClipNumber(const std::string& text)
{
    return text.empty() ? 0 : static_cast<uint32_t>(std::strtoull(text.c_str(), nullptr, 10));
}

} // namespace

MetaDataEditDialog::MetaDataEditDialog(int shotNumber, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_shotNumber(shotNumber)
{
    ui.setupUi(this);
    WidgetUtil::SetFormFontSizes(*this);
    InitWidgets();
    connect(ui.btnOK, &QPushButton::clicked, this, &MetaDataEditDialog::OnOkClicked);
    connect(ui.btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK goes off because UpdateMetadata sends every field: after a failed read, one typed name
    // would be sent along with empty text for values the user never saw.
    if (!LoadMetadata())
    {
        ui.btnOK->setEnabled(false);
        // Once the dialog is up, over which the box stands.
        QMetaObject::invokeMethod(
            this,
            [this]() {
                ViewUtil::OpenNotice(this, tr("Message.MetadataLoadError"), CommonText("Error"),
                                     QMessageBox::Critical);
            },
            Qt::QueuedConnection);
    }
}

MetaDataEditDialog::~MetaDataEditDialog() = default;

void MetaDataEditDialog::InitWidgets()
{
    setWindowTitle(tr("WindowTitle"));
    setWindowModality(Qt::WindowModal);
    const struct
    {
        QLabel* pLabel;
        const char* key;
    } labels[] = {
        {ui.lblUserClipName, "Metadata.UserClipName"}, {ui.lblCreator, "Metadata.Creator"},
        {ui.lblShooter, "Metadata.Shooter"},           {ui.lblPlaceName, "Metadata.PlaceName"},
        {ui.lblAlititude, "Metadata.Altitude"},        {ui.lblProgramName, "Metadata.ProgramName"},
        {ui.lblSceneNo, "Metadata.SceneNo"},           {ui.lblTakeNo, "Metadata.TakeNo"},
        {ui.lblReporter, "Metadata.Reporter"},         {ui.lblPurpose, "Metadata.Purpose"},
        {ui.lblObject, "Metadata.Object"},
    };
    for (const auto& label : labels)
        label.pLabel->setText(tr(label.key));
    // Both coordinates share one field, so its label joins their two names in the order in which
    // the field holds them.
    ui.lblLatitude->setText(tr("Metadata.Latitude") + "," + tr("Metadata.Longitude"));
    ui.btnOK->setText(CommonText("OK"));
    ui.btnCancel->setText(CommonText("Cancel"));
    resize(800, 500);
    if (QWidget* pActive = QApplication::activeWindow())
        setPalette(pActive->palette());
}

bool MetaDataEditDialog::LoadMetadata()
{
    Trellick::IAppController* pController = ViewContext::GetAppController();
    Trellick::ShotMetadata metadata;
    if (pController == nullptr || pController->GetShotMetadata(m_shotNumber, metadata) != S_OK)
        return false;

    const struct
    {
        QLineEdit* pEdit;
        const std::string& text;
    } texts[] = {
        {ui.ledUserClipName, metadata.UserClipName}, {ui.ledCreator, metadata.Creator},
        {ui.ledShooter, metadata.Shooter},           {ui.ledPlaceName, metadata.Place},
        {ui.ledProgramName, metadata.ProgramName},   {ui.ledReporter, metadata.Reporter},
        {ui.ledPurpose, metadata.Purpose},           {ui.ledObject, metadata.Target},
    };
    for (const auto& text : texts)
        text.pEdit->setText(QString::fromStdString(text.text));

    // The comma only joins two present values. A shot without coordinates thus gets an empty
    // field, which Validation skips, and not a lone ",".
    const char* separator = !metadata.Latitude.empty() && !metadata.Longitude.empty() ? "," : "";
    ui.ledLatitude->setText(QString::fromStdString(metadata.Latitude + separator + metadata.Longitude));

    // A stored altitude that reads as a number of 0 or more is shown with its
    // sign; any other text is shown as stored.
    QString altitude = QString::fromStdString(metadata.Altitude);
    if (!metadata.Altitude.empty())
    {
        char* pEnd = nullptr;
        errno = 0;
        // An unmoved pEnd tells text without a number from a real 0. The INT_MAX limit keeps the
        // cast for %d lossless where long is wider than int. "120" becomes "+120", while "-5"
        // stays as stored.
        const long value = std::strtol(metadata.Altitude.c_str(), &pEnd, 10);
        if (pEnd != metadata.Altitude.c_str() && errno != ERANGE && value >= 0 && value <= INT_MAX)
            altitude = QString::asprintf("+%d", static_cast<int>(value));
    }
    ui.ledAltitude->setText(altitude);

    // 0 means no number and is shown as an empty field, since IsClipNumber would refuse a "0" on
    // the next OK.
    ui.ledSceneNo->setText(metadata.SceneNum == 0 ? QString() : QString::number(metadata.SceneNum));
    ui.ledTakeNo->setText(metadata.TakeNum == 0 ? QString() : QString::number(metadata.TakeNum));
    return true;
}

// Fills message before each group of checks, so it holds error text even when the result is true;
// read it only after false.
bool MetaDataEditDialog::Validation(QString& message)
{
    message = tr("Message.MetadataInputNone");
    const QLineEdit* const edits[] = {ui.ledUserClipName, ui.ledCreator,   ui.ledShooter,     ui.ledPlaceName,
                                      ui.ledLatitude,     ui.ledAltitude,  ui.ledProgramName, ui.ledSceneNo,
                                      ui.ledTakeNo,       ui.ledReporter,  ui.ledPurpose,     ui.ledObject};
    // One filled field is enough to go on; each check below passes over an empty field.
    if (std::all_of(std::begin(edits), std::end(edits), [](const QLineEdit* pEdit) { return pEdit->text().isEmpty(); }))
        return false;

    message = tr("Message.MetadataInputError");
    QStringList failed;
    const struct
    {
        const QLineEdit* pEdit;
        int limit;
        const char* key;
    } lengths[] = {
        {ui.ledUserClipName, 100, "Metadata.UserClipName"}, {ui.ledCreator, 30, "Metadata.Creator"},
        {ui.ledShooter, 30, "Metadata.Shooter"},            {ui.ledPlaceName, 100, "Metadata.PlaceName"},
        {ui.ledProgramName, 100, "Metadata.ProgramName"},   {ui.ledReporter, 30, "Metadata.Reporter"},
        {ui.ledPurpose, 100, "Metadata.Purpose"},           {ui.ledObject, 100, "Metadata.Object"},
    };
    // The limits count UTF-8 bytes, not characters: 30 bytes hold 30 ASCII letters but only ten
    // characters of three bytes each.
    for (const auto& length : lengths)
    {
        if (length.pEdit->text().toUtf8().size() > length.limit)
            failed.append(tr(length.key));
    }

    if (!ui.ledLatitude->text().isEmpty())
    {
        // Empty parts are kept so that "35.1," still gives two parts and only its longitude is
        // reported. "35.1" or "1,2,3" gives another count, and both names are reported.
        const QStringList parts = ui.ledLatitude->text().split(',', Qt::KeepEmptyParts);
        if (parts.size() != 2)
        {
            failed.append(tr("Metadata.Latitude"));
            failed.append(tr("Metadata.Longitude"));
        }
        else
        {
            std::string latitude = parts[0].trimmed().toStdString();
            std::string longitude = parts[1].trimmed().toStdString();
            ConvertDegrees(latitude, true);
            ConvertDegrees(longitude, false);
            // Written back even when a check below fails. A further OK leaves converted values
            // alone, as their leading letter does not match the pattern in ConvertDegrees.
            ui.ledLatitude->setText(QString::fromStdString(latitude + "," + longitude));
            // Checks the converted form, where the degrees take no leading zero: "05.5" becomes
            // N05.50000 and fails. "35" has no decimals, stays unconverted and fails too.
            if (!Matches(latitude, "(N|S)([0-9]|[1-8][0-9]|90)\\.[0-9]{5}"))
                failed.append(tr("Metadata.Latitude"));
            if (!Matches(longitude, "(W|E)([0-9]|[1-9][0-9]|1[0-7][0-9]|180)\\.[0-9]{5}"))
                failed.append(tr("Metadata.Longitude"));
        }
    }

    const std::string altitude = Utf8(*ui.ledAltitude);
    // The sign is optional and at most six digits are allowed, so the number fits the int that
    // UpdateMetadata makes of an unsigned one.
    if (!altitude.empty() && !Matches(altitude, "(\\+|\\-)([0-9]|[1-9][0-9]{1,5})") &&
        !Matches(altitude, "([0-9]|[1-9][0-9]{1,5})"))
        failed.append(tr("Metadata.Altitude"));
    if (!ui.ledSceneNo->text().isEmpty() && !IsClipNumber(Utf8(*ui.ledSceneNo)))
        failed.append(tr("Metadata.SceneNo"));
    if (!ui.ledTakeNo->text().isEmpty() && !IsClipNumber(Utf8(*ui.ledTakeNo)))
        failed.append(tr("Metadata.TakeNo"));

    if (failed.isEmpty())
        return true;
    message += "\n\n";
    // A comma goes before each name except the first of a line, and a line break follows each
    // fourth name: five failures give "a, b, c, d" and then "e" on a line of its own.
    for (int i = 0; i < failed.size(); ++i)
    {
        if (i % kNamesPerLine != 0)
            message += ", ";
        message += failed[i];
        if (i % kNamesPerLine == kNamesPerLine - 1)
            message += "\n";
    }
    return false;
}

void MetaDataEditDialog::ConvertDegrees(std::string& value, bool latitude)
{
    std::smatch match;
    if (!std::regex_match(value, match, std::regex("(\\+|\\-)?([0-9]{1,3})\\.([0-9]+)", std::regex::ECMAScript)))
        return;
    // The sign is read from the text, not from a number, so "-0.5" keeps its side and becomes
    // S0.50000 as a latitude. A value without a sign counts as positive.
    const bool negative = match[1].matched && match[1].str() == "-";
    const char hemisphere = latitude ? (negative ? 'S' : 'N') : (negative ? 'W' : 'E');
    // Exactly five decimals: further digits are dropped without rounding, and
    // fewer are padded with zeros, which keeps the value ("41.3801" as the
    // service stores it becomes N41.38010).
    std::string decimals = match[3].str().substr(0, kDecimals);
    // The substr above leaves at most kDecimals digits, so this unsigned subtraction cannot wrap.
    decimals.append(kDecimals - decimals.size(), '0');
    // match refers to the characters of value, so value may change only here, after the last group
    // has been read.
    value = hemisphere + match[2].str() + "." + decimals;
}

// Checks nothing itself and sends empty fields as well.
bool MetaDataEditDialog::UpdateMetadata()
{
    Trellick::ShotMetadataUpdateInfo info;
    info.UserClipName = Utf8(*ui.ledUserClipName);
    info.Creator = Utf8(*ui.ledCreator);
    info.Shooter = Utf8(*ui.ledShooter);
    info.Place = Utf8(*ui.ledPlaceName);
    info.ProgramName = Utf8(*ui.ledProgramName);
    info.Reporter = Utf8(*ui.ledReporter);
    info.Purpose = Utf8(*ui.ledPurpose);
    info.Target = Utf8(*ui.ledObject);

    // An empty field splits into one empty part, which leaves both coordinates in info as they
    // were constructed. The parts need no trimming, as Validation has rewritten the field without
    // spaces around the comma.
    const QStringList parts = ui.ledLatitude->text().split(',', Qt::KeepEmptyParts);
    if (parts.size() == 2)
    {
        info.Latitude = parts[0].toStdString();
        info.Longitude = parts[1].toStdString();
    }

    const std::string altitude = Utf8(*ui.ledAltitude);
    // A signed altitude goes out as typed, and an unsigned one gets the plus sign that
    // LoadMetadata also shows: "120" is sent as "+120".
    if (altitude.empty() || altitude[0] == '+' || altitude[0] == '-')
        info.Altitude = altitude;
    else
        info.Altitude = QString::asprintf("+%d", std::atoi(altitude.c_str())).toStdString();

    info.SceneNum = ToClipNumber(Utf8(*ui.ledSceneNo));
    info.TakeNum = ToClipNumber(Utf8(*ui.ledTakeNo));

    Trellick::IAppController* pController = ViewContext::GetAppController();
    return pController != nullptr && pController->UpdateShotMetadata(m_shotNumber, info) == S_OK;
}

void MetaDataEditDialog::OnOkClicked()
{
    // What an earlier OK reported, this one answers anew.
    if (m_pOkNotice != nullptr)
        m_pOkNotice->close();
    QString message;
    if (!Validation(message))
    {
        m_pOkNotice = ViewUtil::OpenNotice(this, message, CommonText("Error"), QMessageBox::Critical);
        return;
    }
    // Modal, unlike the notices: nothing is written until it is answered, and any answer but Yes
    // returns to the form with the input kept.
    if (ViewUtil::ShowMessageBox(this, tr("Message.MetadataUpdateConfirm"), CommonText("Confirmation"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon) != QMessageBox::Yes)
        return;
    // The dialog closes as accepted only after a successful write, so a caller of exec() can take
    // Accepted to mean saved. After a failure the input stays for another OK.
    if (UpdateMetadata())
    {
        accept();
        return;
    }
    m_pOkNotice = ViewUtil::OpenNotice(this, tr("Message.MetadataSaveError"), CommonText("Error"),
                                       QMessageBox::Critical);
}
