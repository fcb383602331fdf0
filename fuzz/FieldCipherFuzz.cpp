// Stored protected texts: arbitrary column text through Base64 and the field decipher, as the main
// window reads a task's name and texts.
#include "app/security/Security.h"
#include "app/store/ProtectedText.h"
#include "framework/Base64.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The decoder's rule, one character at a time: the alphabet's characters count, anything else is
// skipped, the first '=' ends the text, and bits short of a byte are dropped. The decoder takes
// whole groups and lines at once; it must give the same bytes.
QByteArray decodedOneByOne(const QString& text) {
    static const QByteArray alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    QByteArray out;
    quint32 bits = 0;
    int count = 0;
    for (const QChar c : text) {
        if (c == u'=')
            break;
        const qsizetype v = c.unicode() < 128 ? alphabet.indexOf(char(c.unicode())) : -1;
        if (v < 0)
            continue;
        bits = (bits << 6) | quint32(v);
        if ((count += 6) >= 8) {
            count -= 8;
            out += char(bits >> count);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartApplication(argc, argv);
    fuzz::LoadPlugins();
    Security::progKey = Security::ProgKeyFor(QStringLiteral("PRJ-2026-0001"));
    fuzz::OfferSeed(QStringLiteral("seed.txt"),
                    ProtectedText::Store(QStringLiteral("Count the till and compare it with the cash book")).toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString column = QString::fromUtf8(fuzz::Bytes(data, size));
    const QByteArray decoded = fw::DecodeBase64(column);
    if (decoded != decodedOneByOne(column))
        fuzz::Fail("Base64 decodes differently from its rule", column.left(200));
    // Whatever the decoder gives back, encoding it reads back the same bytes.
    if (fw::DecodeBase64(fw::EncodeBase64(decoded, 76)) != decoded)
        fuzz::Fail("Base64 does not read back what it wrote for", column.left(200));
    Security::DecryptField(decoded);
    ProtectedText::Read(column);
    return 0;
}
