// The platform's integer syntax, which every duration box is read with.
#include "core/convert.h"
#include "platform/errors.h"
#include "runner.h"

#include <QTest>

// Feeds texts to core::StrToInt row by row and checks both outcomes, the number returned or the
// ConvertError thrown. The data slot fills three columns, and the test slot of the same base name
// runs once per row, fetching them by name and type. A row that should be refused fails if the
// call returns, and one that should be accepted fails if it throws.
class TestConvert : public QObject {
    Q_OBJECT
private slots:
    void strToInt_data();
    void strToInt();
};

void TestConvert::strToInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "03" << true << 3;
    QTest::newRow("leading blanks") << "   7" << true << 7;
    QTest::newRow("plus") << "+45" << true << 45;
    QTest::newRow("minus") << "-5" << true << -5;
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("0x hex") << "0x1f" << true << 31;
    QTest::newRow("0X hex with sign") << "-0X10" << true << -16;
    // Eight hex digits fill all 32 bits and are read as a signed pattern, hence -1; a ninth digit,
    // as in $100000000, is refused.
    QTest::newRow("hex all bits") << "$FFFFFFFF" << true << -1;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // 2147483648 does not fit an int, so the smallest value is built by subtraction.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    // In refused rows the 0 only fills the column and is never compared.
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank") << "  " << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("blank inside") << "1 2" << false << 0;
    QTest::newRow("letter o") << "3O" << false << 0;
    QTest::newRow("overflow") << "2147483648" << false << 0;
    QTest::newRow("hex overflow") << "$100000000" << false << 0;
    QTest::newRow("huge") << "99999999999999999999999" << false << 0;
    // Unicode counts these as decimal digits too, but only ASCII ones are accepted.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("١٢") << false << 0;
    QTest::newRow("fullwidth digits") << QString::fromUtf8("１２") << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
}

void TestConvert::strToInt() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    try {
        const int v = core::StrToInt(text);
        QVERIFY2(valid, qPrintable(QStringLiteral("accepted: ") + text));
        QCOMPARE(v, value);
    } catch (const core::ConvertError& e) {
        QVERIFY2(!valid, qPrintable(e.message()));
        // The message quotes the input untrimmed, so "12 " keeps its blank inside the quotes.
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

PLINTHOR_TEST_APPLESS(TestConvert)
#include "tst_convert.moc"
