// Stored protected texts: arbitrary column text through Base64 and the field decipher, as the main
// window reads a task's name and texts.
#include "app/security/Security.h"
#include "app/store/ProtectedText.h"
#include "framework/Base64.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartApplication(argc, argv);
    fuzz::LoadPlugins();
    Security::progKey = Security::ProgKeyFor(QStringLiteral("PRJ-2026-0001"));
    fuzz::OfferSeed(ProtectedText::Store(QStringLiteral("Count the till and compare it with the cash book")).toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString column = QString::fromUtf8(fuzz::Bytes(data, size));
    const QByteArray decoded = fw::DecodeBase64(column);
    // Whatever the decoder gives back, encoding it reads back the same bytes.
    if (fw::DecodeBase64(fw::EncodeBase64(decoded, 76)) != decoded)
        fuzz::Fail("Base64 does not read back what it wrote for", column.left(200));
    Security::DecryptField(decoded);
    ProtectedText::Read(column);
    return 0;
}
