#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The viewer's page history: newest page first, always ending in one empty entry. A visited page
// goes in at the current index, which keeps its value, so the newer pages stay reachable.
class HelpHistory {
public:
    QStringList HistoryFile{QString()};
    int HistoryNum = 0;

    int Upper() const { return int(HistoryFile.size()) - 1; }
    void Insert(const QString& page) { HistoryFile.insert(HistoryNum, page); }
    bool CanBack() const { return HistoryNum < Upper() - 1; }
    bool CanNext() const { return Upper() > 1 && HistoryNum != 0; }

    // The page to show after a press; at the oldest (newest) page that page again; nothing when
    // the history is empty. The empty entry comes back as an empty text.
    std::optional<QString> BackStep();
    std::optional<QString> NextStep();

    enum class Look { Disabled, Enabled, Keep };
    Look BackLook() const;
    Look NextLook() const { return CanNext() ? Look::Enabled : Look::Disabled; }
};
