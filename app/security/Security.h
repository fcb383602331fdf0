#pragma once
#include <QByteArray>
#include <QString>

// The field cipher that protects a project's task names and texts, the password cipher that turns
// a password into its verifier, and the login state.
namespace Security {

// The field key of the project whose texts are read or written: Base64 in 76-character lines of
// the project ID, the installation's key constant and the project ID again. Only its first 32
// bytes key the cipher, so an ID of 32 bytes or more is the key by itself.
extern QString progKey;
// Set by the login window only; empty until a login succeeds.
extern QString currentUser;
extern QString currentRole;

// The field key of a project, in the form progKey holds.
QString ProgKeyFor(const QString& projectID);

// The text's UTF-8 bytes and 16 blanks, enciphered under progKey in ECB: n + 16 bytes, of which the
// last n mod 16 (all blanks) stay as they are. Callers store it Base64-encoded in 76-character lines.
QByteArray EncryptField(const QString& text);
// The deciphered bytes with the padding blanks still on; callers take the framework's Trim of the
// text, which also removes blanks at either end of the text itself.
QByteArray DecryptField(const QByteArray& ciphertext);
// What callers make of DecryptField: its bytes as UTF-8 text, trimmed by the framework's Trim.
QString DecryptFieldText(const QByteArray& ciphertext);

// The password's UTF-8 bytes and the installation's 15-character suffix, enciphered under the
// password itself (its first 32 bytes count).
QByteArray EncryptPW(const QString& password);
// The verifier deciphered under the typed password, without the suffix: equals the typed password
// only when it is the right one.
QString DecryptPW(const QString& password, const QByteArray& verifier);

} // namespace Security
