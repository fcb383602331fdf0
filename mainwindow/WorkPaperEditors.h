#pragma once
#include <array>
#include <cstddef>

class Ardvel;
class WorkPaperEditor;

// The eight editors of a work paper in the order of its texts: workStep ... workStep3, then
// results ... results3. Moves the texts between a work paper and the editors.
class WorkPaperEditors {
public:
    void Set(int i, WorkPaperEditor* editor) { m_editors.at(std::size_t(i)) = editor; }
    WorkPaperEditor* At(int i) const { return m_editors.at(std::size_t(i)); }
    static constexpr int Count() { return 8; }

    // An empty text clears its editor; the styled-text XML is shown with its styles; any other text
    // is a legacy text, shown plain (the old framework's style data cannot be read here).
    void Load(const Ardvel& av);
    // Each editor the user changed since it was loaded gives its field the styled-text XML, or the
    // empty text when the user emptied it. Untouched editors leave their fields as they are, unless
    // the field was replaced since it was loaded.
    void StoreInto(Ardvel& av) const;
    // Leaves no selection in any editor but the one given.
    void CollapseSelectionsBut(int editor) const;
    void SetEnabled(bool enabled) const;
    void SetReadOnly(bool readOnly) const;

private:
    std::array<WorkPaperEditor*, 8> m_editors{};
};
