#pragma once
// The hall's settings, as the operator edits them: the organisation's name, the emblem and the
// logo, the scoreboard's monitor, the web view's port, the language and the hall's broker. Nothing is applied
// until Tamam; a picture that is refused leaves the one before it chosen and says why.
#include "pictureFiles.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    enum Which { Emblem, Logo };

    SettingsDialog(const hall::Settings& current, QWidget* parent = nullptr);

    // What the dialog now holds.
    hall::Settings settings() const;
    // A picture file for the emblem or the logo, as the file chooser gives it. False, with the
    // reason shown in the dialog, when it is refused; the picture chosen before stays.
    bool choosePicture(Which which, const QString& path);
    // The built-in pictures, the default name, the second monitor, no web view and no broker.
    void restoreDefaults();
    // The last refusal shown, empty when there is none.
    QString message() const;

    QLineEdit* organisationEdit = nullptr;
    QComboBox* screenBox = nullptr;
    QLineEdit* portEdit = nullptr;
    QCheckBox* leadRuleBox = nullptr; // the 8-point rule
    // A declared result stays until the next bout.
    QCheckBox* keepResultBox = nullptr;
    QComboBox* languageBox = nullptr; // the program's language, from the next start
    QLabel* languageNote = nullptr;   // says so once the operator changed it
    QLineEdit* brokerEdit = nullptr;  // the hall's broker: host name or address
    QLineEdit* brokerPortEdit = nullptr;
    QLineEdit* matEdit = nullptr;
    QLineEdit* brokerUserEdit = nullptr;
    QLineEdit* brokerPasswordEdit = nullptr;
    QLineEdit* caFileEdit = nullptr;
    QPushButton* caFileButton = nullptr;
    QPushButton* emblemButton = nullptr;
    QPushButton* logoButton = nullptr;
    QPushButton* defaultsButton = nullptr;
    QPushButton* okButton = nullptr;

public slots:
    void accept() override;

private:
    void pickFile(Which which);
    void showPicture(Which which);
    void fillScreens(int current);
    void say(const QString& text);

    hall::Settings m_settings;
    QString m_savedLanguage; // the language when the dialog opened
    QLabel* m_emblemView = nullptr;
    QLabel* m_logoView = nullptr;
    QLabel* m_emblemName = nullptr;
    QLabel* m_logoName = nullptr;
    QLabel* m_message = nullptr;
};
