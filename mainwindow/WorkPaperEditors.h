#pragma once
#include "mainwindow/TabCaptions.h"

#include <QString>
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

    // The tabs' captions, which name the texts in messages.
    void SetCaptions(const TabCaptions::Captions& captions) { m_captions = captions; }

    // An empty text clears its editor; the styled-text XML is shown with its styles; any other text
    // is a legacy text, shown plain (the old framework's style data cannot be read here). A text
    // over AVMethods::kTextLimit is withheld: its editor shows a note instead and stays read-only.
    // Returns the message that names the task and the texts withheld; empty when none was.
    QString Load(const Ardvel& av);
    bool Withheld(int i) const;
    // Each editor whose content (texts and styles as shown) differs from the field it was loaded
    // from gives its field the styled-text XML, or the empty text when the user emptied it. An
    // editor that shows what it was loaded from leaves that field as it was loaded, in whatever form
    // it was stored, even when the field was replaced meanwhile. A withheld text is never replaced.
    // True when a field now differs from what was loaded (or last stored): only then is there
    // anything to write.
    bool StoreInto(Ardvel& av) const;
    // The paper's fields were written: later stores compare against them.
    void MarkStored(const Ardvel& av) const;
    // Leaves no selection in any editor but the one given.
    void CollapseSelectionsBut(int editor) const;
    void SetEnabled(bool enabled) const;
    // Withheld editors stay read-only.
    void SetReadOnly(bool readOnly) const;
    // Empties every editor, its undo history too.
    void Clear() const;
    // What the editors show, as plain text, each text under its tab's caption; empty ones left out.
    QString PlainTexts() const;

private:
    std::array<WorkPaperEditor*, 8> m_editors{};
    TabCaptions::Captions m_captions = TabCaptions::Defaults();
};
