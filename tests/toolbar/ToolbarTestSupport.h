#pragma once
#include "toolbar/DWToolBarItem.h"
#include "toolbar/DWToolbar.h"
#include "toolbar/DWToolbarSupportCustomizeWindow.h"
#include "toolbar/DWToolbarSupportMenu.h"
#include "toolbar/KeyboardState.h"
#include "toolbar/ToolbarTextMeasurer.h"

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <memory>

namespace toolbar_test {

// Captions measure 5 pixels per character, whatever fonts are installed.
class FakeMeasurer : public ToolbarTextMeasurer {
public:
    int StringWidth(const QString& text) const override { return 5 * static_cast<int>(text.size()); }
};

class ScopedFakeMeasurer {
public:
    ScopedFakeMeasurer() : m_previous(ToolbarTextMeasurer::Set(std::make_unique<FakeMeasurer>())) {}
    ~ScopedFakeMeasurer() { ToolbarTextMeasurer::Set(std::move(m_previous)); }

private:
    std::unique_ptr<ToolbarTextMeasurer> m_previous;
};

// Holds modifier keys down for the scope.
class ScopedKeys {
public:
    explicit ScopedKeys(Qt::KeyboardModifiers held = Qt::NoModifier)
        : m_held(std::make_shared<Qt::KeyboardModifiers>(held)) {
        auto held_ = m_held;
        m_previous = KeyboardState::SetSource([held_] { return *held_; });
    }
    ~ScopedKeys() { KeyboardState::SetSource(std::move(m_previous)); }
    void Hold(Qt::KeyboardModifiers keys) { *m_held = keys; }

private:
    std::shared_ptr<Qt::KeyboardModifiers> m_held;
    KeyboardState::Source m_previous;
};

// Answers every toolbar menu: records its rows and picks the row with the scripted text
// (none: dismissed).
class ScopedMenuChooser {
public:
    ScopedMenuChooser() {
        m_previous = DWToolbarSupportMenu::SetPresenter([this](const DWToolbarSupportMenu& menu) {
            opened.append(menu.Rows());
            menus.append(&menu);
            const QString pick = answers.isEmpty() ? QString() : answers.takeFirst();
            return pick.isEmpty() ? -1 : static_cast<int>(menu.Rows().indexOf(pick));
        });
    }
    ~ScopedMenuChooser() { DWToolbarSupportMenu::SetPresenter(std::move(m_previous)); }

    QStringList answers;                      // one per opening; "" dismisses
    QList<QStringList> opened;                // rows of each opening
    QList<const DWToolbarSupportMenu*> menus; // which menu each opening was

private:
    DWToolbarSupportMenu::Presenter m_previous;
};

// Runs `during` while the customize sheet is open, then lets it close.
class ScopedSheet {
public:
    explicit ScopedSheet(std::function<void(DWToolbarSupportCustomizeWindow&)> during = {}) {
        m_previous = DWToolbarSupportCustomizeWindow::SetPresenter([this, during](DWToolbarSupportCustomizeWindow& s) {
            ++shown;
            if (during)
                during(s);
        });
    }
    ~ScopedSheet() { DWToolbarSupportCustomizeWindow::SetPresenter(std::move(m_previous)); }
    int shown = 0;

private:
    DWToolbarSupportCustomizeWindow::Presenter m_previous;
};

// An item of a fixed width in every mode, with a caption.
inline std::shared_ptr<DWToolBarItem> Wide(int width, const QString& caption = QString()) {
    auto item = std::make_shared<DWToolBarItem>();
    item->SetWidth(width);
    item->SetCaption(caption);
    return item;
}

inline QImage Render(DWToolbar& tb) {
    QImage img(tb.size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter g(&img);
    tb.DrawTo(g);
    return img;
}

inline QStringList Captions(const DWToolbar& tb) {
    QStringList out;
    for (int i = 0; i < tb.Count(); ++i)
        out << tb.Item(i)->Caption();
    return out;
}

} // namespace toolbar_test
