#pragma once
#include "app/store/StyledText.h"

#include <QString>
#include <memory>
#include <optional>

class ProjectHandler;

// The styled-text store: a styled text to and from the XML form kept in a work paper's eight texts,
// a document whose root "styledText" holds one "styleRun" per run.
namespace AVMethods {

// The one project handler, made at the application's first activation.
extern std::unique_ptr<ProjectHandler> AVProjectHandler;

// The longest work-paper text, in characters a person sees (VisibleLength), that the editors take
// and show. Laid out, 250,000 characters take the editor well under half a second, also as one line;
// the 50 MB line of one imported task took it minutes and gigabytes.
inline constexpr qsizetype kTextLimit = 250000;

// The characters a person sees of a stored text: the runs' text of the XML form, else the text as it
// stands. The limit counts these, not the markup around them.
qsizetype VisibleLength(const QString& stored);
// More than kTextLimit visible characters; a text no longer than the limit as stored is not parsed.
bool OverTextLimit(const QString& stored);

// A count of characters as the messages give it, with thousands separators.
QString CharacterCount(qsizetype count);

// True when the text is in the stored XML form (begins with "<?xml"); other texts are plain, with
// their style in the work paper's separate style field.
bool IsStyledTextXML(const QString& text);

// The XML text of the whole styled text. Characters that XML cannot carry are dropped.
QString SaveStyledText(const StyledText& text);

// The styled text of a stored XML text; nothing when the text is not in the stored form (it does
// not begin with "<?xml", or its root is not "styledText"). A text that begins with "<?xml" but is
// not well-formed XML comes back as one plain run holding the whole text.
std::optional<StyledText> LoadStyledText(const QString& text);

} // namespace AVMethods
