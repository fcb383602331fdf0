#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Where two versions of a text differ, as a person choosing between them needs to see it: the
// passage around the first difference on each side, with the words before it, and how much more
// of each differs. Two texts that add to one start (the commonest conflict) show what each added,
// not the start they share. Cuts fall between characters as a person sees them, so Japanese and
// accented text are never split.
class VersionDifference {
public:
    // Nothing on a side: that side holds no such text (deleted).
    VersionDifference(const std::optional<QString>& here, const std::optional<QString>& there);

    // "here: \"…\"", "in the replica: \"…\"", and a line of how much more differs when some does.
    QStringList Lines() const;
    // The passage of each side, quoted, or "(deleted)" / "(empty)".
    QString Here() const { return m_here; }
    QString There() const { return m_there; }
    // Characters of each side's differing stretch that its passage does not show.
    qsizetype MoreHere() const { return m_moreHere; }
    qsizetype MoreThere() const { return m_moreThere; }

private:
    QString m_here, m_there, m_note;
    qsizetype m_moreHere = 0, m_moreThere = 0;
};
