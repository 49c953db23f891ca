/*
 * Builds the settings form from a copy of the current settings and turns the widgets back into a
 * hall::Settings whenever settings() is called. Text, ticks and combo choices live in the widgets
 * until then; the two pictures live in m_settings, because their labels show only a name and a
 * thumbnail. choosePicture() and restoreDefaults() change that copy at once, so Cancel leaves the
 * settings passed in as they were. accept() checks what settings() returns and keeps the dialog
 * open with a message at the first refusal. Nothing here saves or applies the result.
 */
#include "settingsDialog.h"

#include "i18n/language.h"
#include "pictures.h"
#include "platform/monitors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Both the fixed size of the preview labels and the box a picture is scaled into, so a thumbnail
// always fits its label.
const QSize kThumb(96, 64);

// The picture keeps its proportions: 200 × 100 becomes 96 × 48, and the label's black background
// fills the rest. A null image gives a null pixmap, which leaves the label empty.
QPixmap thumbnail(const QImage& picture) {
    if (picture.isNull()) return {};
    return QPixmap::fromImage(picture.scaled(kThumb, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// An empty path stands for the built-in picture. A path without bytes is a file that could not be
// opened; showPicture() falls back to the built-in picture on the same test, so name and image
// agree.
QString pictureName(const hall::Picture& p) {
    if (p.path.isEmpty()) return SettingsDialog::tr("Yerleşik resim");
    const QString name = QFileInfo(p.path).fileName();
    return p.bytes.isEmpty() ? SettingsDialog::tr("%1 (açılamadı; yerleşik resim gösteriliyor)").arg(name)
                             : name;
}

} // namespace

// The widgets are made first, then laid out, then filled: fillScreens() and showPicture() write
// into widgets that must exist by then. m_savedLanguage keeps the language at opening, which
// restoreDefaults() does not touch.
SettingsDialog::SettingsDialog(const hall::Settings& current, QWidget* parent)
    : QDialog(parent)
    , m_settings(current)
    , m_savedLanguage(current.language) {
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(tr("Ayarlar"));

    // What the field shows goes back through keptOrganisation() in settings(), so the two calls
    // have to stay a pair.
    organisationEdit = new QLineEdit(hall::shownOrganisation(current.organisation), this);
    organisationEdit->setObjectName(QStringLiteral("organisationEdit"));

    // Makes one picture row and stores its widgets in the members passed by reference. The row has
    // no parent until form->addRow() takes it over; the widgets belong to the dialog from the
    // start.
    const auto pictureRow = [this](Which which, QLabel*& view, QLabel*& name, QPushButton*& button) {
        auto* row = new QHBoxLayout;
        view = new QLabel(this);
        view->setFixedSize(kThumb);
        view->setAlignment(Qt::AlignCenter);
        view->setStyleSheet(QStringLiteral("background: black;"));
        name = new QLabel(this);
        name->setWordWrap(true);
        button = new QPushButton(tr("Seç…"), this);
        // `which` is captured by value, since the click comes long after pictureRow has returned.
        connect(button, &QPushButton::clicked, this, [this, which] { pickFile(which); });
        row->addWidget(view);
        row->addWidget(name, 1);
        row->addWidget(button);
        return row;
    };

    screenBox = new QComboBox(this);
    screenBox->setObjectName(QStringLiteral("screenBox"));
    portEdit = new QLineEdit(this);
    portEdit->setObjectName(QStringLiteral("portEdit"));
    // The validator only limits typing: an empty field or a 0 can still stand there as unfinished
    // input. That is why settings() and accept() test the range again.
    portEdit->setValidator(new QIntValidator(1, 65535, portEdit));
    portEdit->setPlaceholderText(tr("kapalı"));

    leadRuleBox = new QCheckBox(tr("8 puan fark maçı bitirir"), this);
    leadRuleBox->setObjectName(QStringLiteral("leadRuleBox"));
    keepResultBox = new QCheckBox(tr("Sonuç sonraki maça kadar kalsın"), this);
    keepResultBox->setObjectName(QStringLiteral("keepResultBox"));
    keepResultBox->setToolTip(tr("Listesiz maçlarda da ilan edilen sonuç, konsol yeniden etkin olunca "
                                 "silinmez; sonraki maç başlayınca veya Scoreboard Temizle ile gider."));

    // The language: empty follows the system's. It is chosen once, before any window is made,
    // so a change shows at the next start.
    languageBox = new QComboBox(this);
    languageBox->setObjectName(QStringLiteral("languageBox"));
    languageBox->addItem(tr("Sistemin dili"), QString());
    for (const QString& code : i18n::languages())
        languageBox->addItem(i18n::nativeName(code), code);
    languageNote = new QLabel(tr("Dil, program yeniden açıldığında değişir."), this);
    languageNote->setObjectName(QStringLiteral("languageNote"));
    languageNote->setWordWrap(true);
    languageNote->hide();

    const auto lineEdit = [this](const char* name, const QString& text, const QString& placeholder) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        e->setPlaceholderText(placeholder);
        return e;
    };
    brokerEdit = lineEdit("brokerEdit", current.brokerHost, tr("kapalı"));
    // No port is shown as an empty field, and settings() turns the empty text back into no port.
    // The placeholder tells which port applies then.
    brokerPortEdit =
        lineEdit("brokerPortEdit", current.brokerPort ? QString::number(*current.brokerPort) : QString(),
                 tr("1883; TLS ile 8883"));
    brokerPortEdit->setValidator(new QIntValidator(1, 65535, brokerPortEdit));
    matEdit = lineEdit("matEdit", current.matName, tr("ör. Minder_1"));
    // Zero characters are allowed so that the field can be emptied; accept() asks for a full name
    // when one is needed.
    matEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9_-]{0,%1}").arg(hall::kMaxMatNameLength)), matEdit));
    brokerUserEdit = lineEdit("brokerUserEdit", current.brokerUser, tr("yok"));
    brokerPasswordEdit = lineEdit("brokerPasswordEdit", current.brokerPassword, tr("yok"));
    brokerPasswordEdit->setEchoMode(QLineEdit::Password);
    caFileEdit = lineEdit("caFileEdit", current.brokerCaFile, tr("yok: TLS kapalı"));
    caFileButton = new QPushButton(tr("Seç…"), this);
    connect(caFileButton, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, tr("CA dosyası seç"), QFileInfo(caFileEdit->text()).path(),
                                         tr("Sertifikalar (*.crt *.pem);;Tüm dosyalar (*)"));
        // An empty path means the chooser was cancelled, and the file named before stays.
        if (!path.isEmpty()) caFileEdit->setText(path);
    });
    auto* caRow = new QHBoxLayout;
    caRow->addWidget(caFileEdit, 1);
    caRow->addWidget(caFileButton);

    auto* form = new QFormLayout;
    form->addRow(tr("Kurum adı"), organisationEdit);
    form->addRow(tr("Amblem"), pictureRow(Emblem, m_emblemView, m_emblemName, emblemButton));
    form->addRow(tr("Logo"), pictureRow(Logo, m_logoView, m_logoName, logoButton));
    form->addRow(tr("Skor tablosu ekranı"), screenBox);
    form->addRow(tr("Web portu (boş: kapalı)"), portEdit);
    form->addRow(tr("Kural"), leadRuleBox);
    form->addRow(tr("Sonuç"), keepResultBox);
    form->addRow(tr("Dil"), languageBox);
    form->addRow(QString(), languageNote);
    form->addRow(tr("Salon sunucusu (boş: kapalı)"), brokerEdit);
    form->addRow(tr("Salon sunucusu portu"), brokerPortEdit);
    form->addRow(tr("Minder adı"), matEdit);
    form->addRow(tr("Salon kullanıcı adı"), brokerUserEdit);
    form->addRow(tr("Salon şifresi"), brokerPasswordEdit);
    form->addRow(tr("Salon CA dosyası (TLS)"), caRow);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_message->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    okButton->setText(tr("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("İptal"));
    // A button with the reset role triggers neither accepted nor rejected, so it needs its own
    // connection and leaves the dialog open.
    defaultsButton = buttons->addButton(tr("Varsayılana dön"), QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);
    connect(defaultsButton, &QPushButton::clicked, this, &SettingsDialog::restoreDefaults);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(m_message);
    lay->addWidget(buttons);

    fillScreens(current.boardScreen);
    portEdit->setText(current.webPort ? QString::number(*current.webPort) : QString());
    leadRuleBox->setChecked(current.leadRule);
    keepResultBox->setChecked(current.keepResult);
    // A saved code the program does not speak (an older or newer program's) shows as the system's.
    languageBox->setCurrentIndex(qMax(0, languageBox->findData(current.language)));
    // Compared with the language at opening, not with the previous choice: going to another
    // language and back to a listed saved one hides the note again.
    connect(languageBox, &QComboBox::currentIndexChanged, this,
            [this] { languageNote->setVisible(languageBox->currentData().toString() != m_savedLanguage); });
    showPicture(Emblem);
    showPicture(Logo);
    resize(560, sizeHint().height());
}

// Rebuilds the list from nothing, so it can be called again for the defaults. Each entry carries
// its monitor number as data, and settings() reads that rather than the row. With two monitors and
// a saved 3 the entries are 0, 1 and 3, and the third row is selected.
void SettingsDialog::fillScreens(int current) {
    screenBox->clear();
    const QList<QRect> list = platform::monitors();
    for (int i = 0; i < list.size(); ++i) {
        const QRect& r = list.at(i);
        screenBox->addItem(QStringLiteral("%1: %2 × %3, (%4, %5)")
                               .arg(i)
                               .arg(r.width())
                               .arg(r.height())
                               .arg(r.x())
                               .arg(r.y()),
                           i);
    }
    // A monitor that is not plugged in now may be by the tournament: it stays choosable.
    if (current >= list.size()) screenBox->addItem(tr("%1: bağlı değil").arg(current), current);
    screenBox->setCurrentIndex(screenBox->findData(current));
}

// Draws from m_settings, so the picture has to be stored there first. The bytes decide, not the
// path: without bytes the built-in picture is shown.
void SettingsDialog::showPicture(Which which) {
    const hall::Picture& p = which == Emblem ? m_settings.emblem : m_settings.logo;
    QImage image;
    if (!p.bytes.isEmpty())
        image = QImage::fromData(p.bytes);
    else
        image = which == Emblem ? pictures::builtInEmblem() : pictures::builtInLogo();
    (which == Emblem ? m_emblemView : m_logoView)->setPixmap(thumbnail(image));
    (which == Emblem ? m_emblemName : m_logoName)->setText(pictureName(p));
}

// Starts from the copy, so the pictures and whatever has no widget pass through unchanged. It
// refuses nothing: a bad port comes out as no port, just like an empty field, and accept() has to
// tell the two apart.
hall::Settings SettingsDialog::settings() const {
    hall::Settings s = m_settings;
    s.organisation = hall::keptOrganisation(organisationEdit->text().trimmed());
    s.boardScreen = screenBox->currentData().toInt();
    bool ok = false;
    const uint port = portEdit->text().trimmed().toUInt(&ok);
    // The range is tested before the number is narrowed to 16 bits; 65537 would otherwise turn
    // into port 1.
    s.webPort = ok && port >= 1 && port <= 65535 ? std::optional<quint16>(quint16(port)) : std::nullopt;
    s.leadRule = leadRuleBox->isChecked();
    s.keepResult = keepResultBox->isChecked();
    // A saved code this program does not speak stays saved (for the program that does) until
    // the operator chooses a language.
    const QString language = languageBox->currentData().toString();
    // An empty saved code is found in the first row, so it does not count as unknown.
    const bool unknown = languageBox->findData(m_settings.language) < 0;
    s.language = unknown && language.isEmpty() ? m_settings.language : language;
    s.brokerHost = brokerEdit->text().trimmed();
    const uint brokerPort = brokerPortEdit->text().trimmed().toUInt(&ok);
    s.brokerPort = ok && brokerPort >= 1 && brokerPort <= 65535 ? std::optional<quint16>(quint16(brokerPort))
                                                                : std::nullopt;
    s.matName = matEdit->text().trimmed();
    // User name and password are taken exactly as typed, because a space may belong to them; the
    // host, mat name and CA path are trimmed.
    s.brokerUser = brokerUserEdit->text();
    s.brokerPassword = brokerPasswordEdit->text();
    s.brokerCaFile = caFileEdit->text().trimmed();
    return s;
}

// The check comes before any change, so a refusal alters only the message. On success the checked
// bytes are kept with the path, and showPicture() later decodes those instead of opening the file
// again.
bool SettingsDialog::choosePicture(Which which, const QString& path) {
    const hall::PictureCheck check = hall::checkPicture(path);
    if (!check.ok()) {
        const QString file = QFileInfo(path).fileName();
        say(which == Emblem ? tr("Amblem seçilmedi (%1): %2").arg(file, check.error)
                            : tr("Logo seçilmedi (%1): %2").arg(file, check.error));
        return false;
    }
    (which == Emblem ? m_settings.emblem : m_settings.logo) = hall::Picture{path, check.bytes};
    (which == Emblem ? m_emblemView : m_logoView)->setPixmap(thumbnail(check.image));
    (which == Emblem ? m_emblemName : m_logoName)->setText(pictureName({path, check.bytes}));
    // Clears whatever refusal was shown, even one from accept() about another field.
    say({});
    return true;
}

// The result of choosePicture() can be ignored here because it shows the reason for a refusal
// itself.
void SettingsDialog::pickFile(Which which) {
    const QString path = QFileDialog::getOpenFileName(
        this, which == Emblem ? tr("Amblem seç") : tr("Logo seç"),
        QFileInfo((which == Emblem ? m_settings.emblem : m_settings.logo).path).path(),
        tr("Resimler (*.png *.jpg *.jpeg *.bmp *.gif);;Tüm dosyalar (*)"));
    if (!path.isEmpty()) choosePicture(which, path);
}

// Changes only what the dialog holds; it still takes Tamam to accept it. The web port and broker
// fields are emptied rather than read from d, so a default given to them in hall::Settings would
// not appear here.
void SettingsDialog::restoreDefaults() {
    const hall::Settings d;
    m_settings.emblem = d.emblem;
    m_settings.logo = d.logo;
    organisationEdit->setText(hall::shownOrganisation(d.organisation));
    fillScreens(d.boardScreen);
    portEdit->clear();
    leadRuleBox->setChecked(d.leadRule);
    keepResultBox->setChecked(d.keepResult);
    // The copy needs the default too. If it kept a code missing from the list, settings() would
    // return that code although the box shows the system's language.
    m_settings.language = d.language;
    languageBox->setCurrentIndex(languageBox->findData(d.language));
    for (QLineEdit* e : {brokerEdit, brokerPortEdit, matEdit, brokerUserEdit, brokerPasswordEdit, caFileEdit})
        e->clear();
    showPicture(Emblem);
    showPicture(Logo);
    say({});
}

// The checks run in order and stop at the first failure, so one reason is shown at a time.
void SettingsDialog::accept() {
    const QString port = portEdit->text().trimmed();
    // "0" and an empty field both give no port; only the text tells a mistake from a web view that
    // is switched off.
    if (!port.isEmpty() && !settings().webPort) {
        say(tr("Web portu 1 ile 65535 arasında bir sayı olmalı (boş: kapalı)."));
        return;
    }
    const hall::Settings s = settings();
    if (!s.brokerHost.isEmpty() && !hall::isValidHost(s.brokerHost)) {
        say(tr("Salon sunucusu bir ad (ör. salon.local) ya da IP adresi olmalı (boş: kapalı)."));
        return;
    }
    if (!brokerPortEdit->text().trimmed().isEmpty() && !s.brokerPort) {
        say(tr("Salon sunucusu portu 1 ile 65535 arasında bir sayı olmalı (boş: 1883, TLS ile 8883)."));
        return;
    }
    // A broker needs a mat name, and a name given without a broker must still be valid. With both
    // empty the test is skipped; with a host and no name it refuses.
    if ((!s.brokerHost.isEmpty() || !s.matName.isEmpty()) && !hall::isValidMatName(s.matName)) {
        say(tr("Minder adı 1 ile %1 karakter olmalı: A-Z, a-z, rakam, _ ve -.").arg(hall::kMaxMatNameLength));
        return;
    }
    if (!s.brokerCaFile.isEmpty() && !QFileInfo(s.brokerCaFile).isReadable()) {
        say(tr("Salon CA dosyası okunamıyor: %1").arg(s.brokerCaFile));
        return;
    }
    // The base class closes the dialog as accepted, so it is reached only after every check has
    // passed.
    QDialog::accept();
}

// isHidden() tells whether the label itself was hidden. isVisible() would also be false while the
// dialog is not on screen, and the message would be lost.
QString SettingsDialog::message() const {
    return m_message->isHidden() ? QString() : m_message->text();
}

// Empty text hides the label, which is how message() knows that there is no refusal.
void SettingsDialog::say(const QString& text) {
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}
