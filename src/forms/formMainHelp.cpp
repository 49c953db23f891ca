// The console explains itself: the key card (F1), the state line that says what the bout waits
// for, a word when "Maçı Bitir" is clicked without Ctrl, and a question before the console is
// closed during a bout.
#include "formMain.h"
#include "formMainButtons.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#ifdef PLINTHOR_PRINT
#include <QPrintDialog>
#include <QPrinter>
#endif

namespace {

// How long a hint stays on the state line, unless a newer click renews it.
constexpr int kHintMs = 6000;

} // namespace

QString console::keyCardHtml() {
    QString rows;
    for (const KeyLine& l : keyCard())
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n")
                    .arg(l.key.toHtmlEscaped(), l.does.toHtmlEscaped());
    // One arg call with five strings fills all the places in a single pass. Chained calls would
    // search the inserted rows again, and a "%2" in a description would be taken for a place. %1
    // stands twice, as title and as heading.
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n"
                          "<h2>%1</h2>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
                          "<tr><th>%2</th><th>%3</th></tr>\n%4</table>\n<p>%5</p>\n</body></html>\n")
        .arg(QCoreApplication::translate("TfrmMain", "PLINTHOR tuş kartı"),
             QCoreApplication::translate("TfrmMain", "Tuş"),
             QCoreApplication::translate("TfrmMain", "Ne yapar"), rows,
             QCoreApplication::translate("TfrmMain",
                                         "Yazarken (isim ve süre kutularında) tuşlar yazar; Esc ya da "
                                         "Enter kutudan çıkar."));
}

void TfrmMain::showKeyCard() {
    // At most one card is open at a time: a second call finds it by its object name and brings it
    // forward. The name set below must stay the same as the one searched for here.
    if (auto* open = findChild<QDialog*>(QStringLiteral("keyCard"))) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* card = new QDialog(this);
    card->setObjectName(QStringLiteral("keyCard"));
    // Closing deletes the card, so the search above finds nothing the next time and a fresh one is
    // built. Otherwise a closed card would stay on as a hidden child, be found again and be raised
    // without being shown.
    card->setAttribute(Qt::WA_DeleteOnClose);
    card->setWindowTitle(tr("Tuş kartı"));
    const QList<console::KeyLine> lines = console::keyCard();
    auto* table = new QTableWidget(int(lines.size()), 2, card);
    table->setObjectName(QStringLiteral("keyTable"));
    table->setHorizontalHeaderLabels({tr("Tuş"), tr("Ne yapar")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < lines.size(); ++i) {
        table->setItem(i, 0, new QTableWidgetItem(lines[i].key));
        table->setItem(i, 1, new QTableWidgetItem(lines[i].does));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, card);
#ifdef PLINTHOR_PRINT
    QPushButton* print = buttons->addButton(tr("Yazdır…"), QDialogButtonBox::ActionRole);
    connect(print, &QPushButton::clicked, card, [card] {
        platform::guard([card] {
            QPrinter printer;
            QPrintDialog dialog(&printer, card);
            if (dialog.exec() != QDialog::Accepted) return;
            QTextDocument doc;
            doc.setHtml(console::keyCardHtml());
            doc.print(&printer);
        });
    });
#else
    QPushButton* print = buttons->addButton(tr("Kaydet…"), QDialogButtonBox::ActionRole);
    connect(print, &QPushButton::clicked, card, [card] {
        platform::guard([card] {
            const QString path = QFileDialog::getSaveFileName(
                card, tr("Tuş kartını kaydet"), QStringLiteral("plinthor-keys.html"), tr("HTML (*.html)"));
            if (path.isEmpty()) return;
            QSaveFile f(path);
            // QSaveFile writes to a temporary file and puts it in place only at commit, so a
            // failed open, write or commit leaves an earlier file of that name as it was. The
            // steps run in that order and stop at the first failure, whose reason errorString then
            // gives.
            if (!f.open(QIODevice::WriteOnly) || f.write(console::keyCardHtml().toUtf8()) < 0 || !f.commit())
                throw platform::Error(tr("Tuş kartı kaydedilemedi: %1").arg(f.errorString()));
        });
    });
#endif
    print->setObjectName(QStringLiteral("printButton"));
    connect(buttons, &QDialogButtonBox::rejected, card, &QDialog::reject);
    auto* lay = new QVBoxLayout(card);
    lay->addWidget(table);
    lay->addWidget(buttons);
    card->resize(720, 640);
    card->show();
}

void TfrmMain::installHelp() {
    connect(&m_mat, &mat::Mat::changed, this, [this] { showState(); });
    connect(&m_mat, &mat::Mat::listChanged, this, [this] { showState(); });
    // "Maçı Bitir" without Ctrl ends nothing: it says so, after its handler has run.
    connect(endBoutButton, &widgets::BitBtn::clickedWith, this, [this](bool ctrl) {
        if (ctrl || !m_mat.bout().boutRunning) return;
        m_stateHint = tr("Maçı Bitir yalnız Ctrl ile çalışır: Ctrl basılıyken tıklayın ya da Ctrl+End");
        // Each hint gets a serial, so that an old timer cannot wipe a newer hint. Click at 0 s and
        // again at 4 s: the first timer fires at 6 s, sees serial 1 against 2 and leaves the text;
        // the second clears it at 10 s.
        const int serial = ++m_stateHintSerial;
        showState();
        QTimer::singleShot(kHintMs, this, [this, serial] {
            if (serial != m_stateHintSerial) return;
            m_stateHint.clear();
            showState();
        });
    });
    showState();
}

// Works down from the most pressing state to the least, and the first match wins: a hint, a
// running or paused bout, a result to declare, a declared result, a numbered bout that is ready,
// the next on the list, and last the general invitation.
QString TfrmMain::stateText() const {
    const core::Bout& b = m_mat.bout();
    // A hint counts only while the bout runs or is paused; once it ends, the hint gives way even
    // if its timer is still pending.
    if (!m_stateHint.isEmpty() && b.boutRunning) return m_stateHint;
    const auto next = m_mat.nextUp();
    // The number goes in first and both names together in one call, so a name that holds "%3" is
    // not filled in by mistake.
    const QString nextLine =
        next ? tr("Sıradaki maç %1: %2 – %3 (F7)").arg(next->number).arg(next->redName, next->blueName)
             : QString();
    switch (b.boutPhase()) {
    case core::Phase::Running:
        return tr("Maç sürüyor: durdurmak için Space");
    case core::Phase::Paused:
        return m_mat.restoredPaused()
                   ? tr("Kesilen maç geri yüklendi ve duruyor: sürdürmek için D E V A M (Space)")
                   : tr("Maç durdu: sürdürmek için D E V A M (Space)");
    // At rest the phase alone says too little; the tests on the result, the card and the list
    // below decide.
    case core::Phase::Rest:
        break;
    }
    if (b.resultPending()) {
        switch (b.snapshot().endedBy) {
        case core::EndedBy::Lead:
            return tr("8 puan fark: galibi ilan edin (F8, F6 ya da F10)");
        case core::EndedBy::ByHand:
            return tr("Maç bitirildi: galibi ilan edin (F8, F6 ya da F10)");
        default:
            return tr("Süre bitti: galibi ilan edin (F8, F6 ya da F10)");
        }
    }
    if (b.resultDeclared())
        return next ? tr("Sonuç ilan edildi. %1").arg(nextLine)
                    : tr("Sonuç ilan edildi. Sonraki maç için isimleri yazıp B A Ş L A T (Space)");
    if (b.card().number > 0)
        return tr("Maç %1 hazır: başlatmak için B A Ş L A T (Space)").arg(b.card().number);
    if (next) return nextLine;
    return tr("Maça hazır: başlatmak için B A Ş L A T (Space); tuşlar için F1");
}

void TfrmMain::showState() {
    const QString text = stateText();
    if (stateLine->text() != text) stateLine->setText(text);
}

// During a bout (running or paused) the console asks once before it closes; the bout is saved
// either way and comes back at the next start.
bool TfrmMain::closeAllowed() {
    if (!askBeforeClosingABout || !m_mat.bout().boutRunning) return true;
    // Reached again after a Yes, or while the box is still open, since exec runs an event loop:
    // the stored answer is returned and no second box appears.
    if (m_closeAsked) return m_closeAnswered;
    m_closeAsked = true;
    QMessageBox box(QMessageBox::Question, tr("Yönetim Konsolu"),
                    tr("Maç sürüyor. Konsol kapatılsın mı?\nMaç kaydedildi; program yeniden açılınca "
                       "durdurulmuş olarak geri gelir."),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("closeQuestion"));
    // Enter alone must not close the console during a bout. The renamed buttons keep their
    // standard values, so exec still returns Yes or No.
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(tr("Kapat"));
    box.button(QMessageBox::No)->setText(tr("Maça dön"));
    m_closeAnswered = box.exec() == QMessageBox::Yes;
    // A later close asks again only after the operator went back to the bout.
    if (!m_closeAnswered) m_closeAsked = false;
    return m_closeAnswered;
}
