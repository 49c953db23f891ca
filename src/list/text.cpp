/*
 * Turns the bytes of a list file into text and text back into bytes. decodeText goes from the
 * surest sign to the weakest: the opening bytes of other file kinds, the byte-order mark, control
 * bytes, the UTF-8 check, and last the Windows-1254 table. The scanning helpers share one
 * convention, an offset or -1, and count from after the byte-order mark; lineAt turns such an
 * offset into the line named to the operator. encodeText inverts the same table, so a change to
 * the table acts on both directions.
 */
#include "text.h"

#include "i18n/language.h"

#include <QHash>

namespace list {

namespace {

// Marks a byte the table has no character for. U+FFFF is a Unicode noncharacter, so it cannot be
// mistaken for a letter, and both decodeText and encodeText test for it.
constexpr char16_t kUndefined = 0xFFFF;

// Windows-1254: Windows-1252 with the Turkish letters at D0 DD DE F0 FD FE, and neither Ž nor ž.
constexpr char16_t kWindows1254[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, // 00
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F, // 08
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, // 10
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F, // 78
    0x20AC, 0xFFFF, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFF, 0xFFFF, 0xFFFF, // 88
    0xFFFF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFF, 0xFFFF, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF, // F8
};

// Where the first byte that is not part of valid UTF-8 is, or -1: no overlong forms, no
// surrogates, nothing past U+10FFFF, no sequence cut short.
qsizetype invalidUtf8At(const uchar* p, qsizetype n) {
    qsizetype i = 0;
    while (i < n) {
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        // Most lead bytes take any continuation byte second; E0, ED, F0 and F4 narrow the range
        // below. C0 and C1 match no branch, since they could only begin an overlong form.
        uchar lo = 0x80, hi = 0xBF; // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c == 0xE0) {
            more = 2;
            // E0 9F BF would spell U+07FF, which fits in two bytes, so the second byte starts at
            // A0.
            lo = 0xA0;
        } else if (c == 0xED) {
            more = 2;
            // ED A0 80 would be U+D800, the first surrogate.
            hi = 0x9F;
        } else if (c >= 0xE1 && c <= 0xEF) {
            more = 2;
        } else if (c == 0xF0) {
            more = 3;
            lo = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            more = 3;
        } else if (c == 0xF4) {
            more = 3;
            // F4 90 80 80 would be U+110000, one past the last code point.
            hi = 0x8F;
        } else {
            return i;
        }
        // The length test comes first so that p[i + 1] is never read past the end: with n = 6, i =
        // 4 and more = 2, the two bytes left are one too few. Every failure reports the lead
        // byte's offset, not that of the byte that broke the sequence.
        if (n - i <= more || p[i + 1] < lo || p[i + 1] > hi) return i;
        for (int k = 2; k <= more; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return i;
        i += more + 1;
    }
    return -1;
}

// Control characters other than tab and the line ends do not occur in a spreadsheet's text.
qsizetype controlByteAt(const uchar* p, qsizetype n) {
    // Works before the encoding is known, because bytes below 0x20 mean the same control
    // characters in UTF-8 and in Windows-1254.
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] < 0x20 && p[i] != '\t' && p[i] != '\n' && p[i] != '\r') return i;
    return -1;
}

int lineAt(const uchar* p, qsizetype offset) {
    int line = 1;
    for (qsizetype i = 0; i < offset; ++i)
        if (p[i] == '\n') ++line;
    return line;
}

} // namespace

DecodedText decodeText(const QByteArray& bytes) {
    DecodedText d;
    // These signatures are tested before the control bytes: UTF-16 text is normally full of zero
    // bytes and would otherwise be reported as binary, without the advice on how to save it.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        d.error =
            i18n::translate("List", "UTF-16 olarak kaydedilmiş; elektronik tabloda “CSV” olarak kaydedin.");
        return d;
    }
    // A workbook rather than its CSV: the operator picked the wrong file.
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0")) {
        d.error = i18n::translate(
            "List", "bir Excel ya da sıkıştırılmış belge dosyası; elektronik tabloda “CSV” olarak "
                    "kaydedin.");
        return d;
    }
    d.hasBom = bytes.startsWith("\xEF\xBB\xBF");
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + (d.hasBom ? 3 : 0);
    const qsizetype n = bytes.size() - (d.hasBom ? 3 : 0);

    // Has to come before the UTF-8 check, which accepts control characters as valid.
    if (const qsizetype at = controlByteAt(p, n); at >= 0) {
        d.error = i18n::translate("List", "metin değil, ikili veri içeriyor (satır %1).").arg(lineAt(p, at));
        return d;
    }
    const qsizetype bad = invalidUtf8At(p, n);
    // Plain ASCII and an empty file end here too, as UTF-8; an empty file gives empty text and no
    // error.
    if (bad < 0) {
        d.text = QString::fromUtf8(reinterpret_cast<const char*>(p), n);
        return d;
    }
    // The mark declares UTF-8, so there is no falling back to Windows-1254, which would turn one
    // damaged character into wrong letters throughout.
    if (d.hasBom) {
        d.error = i18n::translate("List", "UTF-8 olarak işaretli ama geçerli UTF-8 değil (satır %1).")
                      .arg(lineAt(p, bad));
        return d;
    }
    d.encoding = Encoding::Windows1254;
    // Each byte becomes exactly one UTF-16 unit, so the size is known beforehand and the loop can
    // write through a raw pointer.
    d.text.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(d.text.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = kWindows1254[p[i]];
        if (c == kUndefined) {
            d.error =
                i18n::translate(
                    "List", "UTF-8 değil, Windows-1254 (Türkçe) olarak da okunamıyor: 0x%1 baytı tanımsız "
                            "(satır %2).")
                    .arg(QString::number(p[i], 16).toUpper())
                    .arg(lineAt(p, i));
            // Drops the half-filled text, so that a result with an error never carries part of a
            // file.
            d.text.clear();
            return d;
        }
        out[i] = c;
    }
    return d;
}

// `bom` counts only for UTF-8; Windows-1254 has no such mark.
QByteArray encodeText(const QString& text, Encoding encoding, bool bom) {
    if (encoding == Encoding::Utf8) return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    // Built once, on the first Windows-1254 call. Only the upper half is needed, as the lower half
    // maps to itself.
    static const QHash<char16_t, char> high = [] {
        QHash<char16_t, char> h;
        for (int b = 0x80; b < 0x100; ++b)
            if (kWindows1254[b] != kUndefined) h.insert(kWindows1254[b], char(b));
        return h;
    }();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += high.value(c.unicode(), '?');
    }
    return out;
}

} // namespace list
