/*
 * Builds a modal question from a MessageDialogSpec, fits it to the screen and records which button
 * was clicked. The constructor lays out icon, message, scrolling explanation and button row, and
 * calls fitTo last, because that measures the finished layout. Clicks on the answer buttons go
 * through answer, which stores the choice before it closes the box, so the result can be read once
 * exec returns. The details button leaves the question open and shows its text in a nested dialog.
 */
#include "framework/QuestionDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace fw {

namespace {

// Room the window manager's frame and title take around the box.
constexpr int kFrameRoom = 48;
// The widest the box gets, in pixels; fitTo takes less on a narrow area.
constexpr int kWidth = 560;

// The available geometry leaves out taskbars and the like. The fixed rectangle serves only when
// there is no screen to ask.
QRect screenArea(QWidget* parent) {
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Texts the person typed must not be read as markup.
    label->setTextFormat(Qt::PlainText);
    // Wrapping lets the height follow the width, which fitTo relies on when it measures the
    // explanation.
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Note, and a value outside the enumeration, end at the information icon.
QIcon iconOf(MessageDialogSpec::Icon icon, const QStyle* style) {
    switch (icon) {
    case MessageDialogSpec::Icon::Caution:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case MessageDialogSpec::Icon::Stop:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case MessageDialogSpec::Icon::Question:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case MessageDialogSpec::Icon::Note:
        break;
    }
    return style->standardIcon(QStyle::SP_MessageBoxInformation);
}

} // namespace

// Keeps its own copy of desc, since Ctrl+C and the details' view need the texts after
// construction.
QuestionDialog::QuestionDialog(const MessageDialogSpec& desc, QWidget* parent, const QRect& area)
    : QDialog(parent), m_desc(desc) {
    setObjectName(QStringLiteral("QuestionDialog"));
    setWindowTitle(desc.title);
    setModal(true);
    auto* grid = new QGridLayout(this);
    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(iconOf(desc.icon, style()).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(plainLabel(desc.message, this), 0, 1);

    m_explanation = plainLabel(desc.explanation, this);
    m_explanation->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("QuestionExplanation"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The label takes the viewport's width and wraps there, so no horizontal scroll bar is needed.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_explanation);
    // An empty explanation is hidden explicitly, which is what fitTo tests to give it no text
    // height.
    m_explanation->setVisible(!desc.explanation.isEmpty());
    grid->addWidget(m_scroll, 1, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_action = buttons->addButton(desc.actionCaption, QDialogButtonBox::AcceptRole);
    if (!desc.cancelCaption.isEmpty())
        m_cancel = buttons->addButton(desc.cancelCaption, QDialogButtonBox::RejectRole);
    if (!desc.alternateCaption.isEmpty())
        m_alternate = buttons->addButton(desc.alternateCaption, QDialogButtonBox::DestructiveRole);
    connect(m_action, &QPushButton::clicked, this, [this] { answer(MessageDialogSpec::Button::Action); });
    if (m_cancel)
        connect(m_cancel, &QPushButton::clicked, this, [this] { answer(MessageDialogSpec::Button::Cancel); });
    if (m_alternate)
        connect(m_alternate, &QPushButton::clicked, this, [this] { answer(MessageDialogSpec::Button::Alternate); });
    auto* foot = new QHBoxLayout;
    if (!desc.details.isEmpty()) {
        m_details =
            new QPushButton(desc.detailsCaption.isEmpty() ? QStringLiteral("Show All") : desc.detailsCaption, this);
        // Push buttons in a dialog are auto-default, so without this Enter could open the details
        // instead of answering.
        m_details->setAutoDefault(false);
        connect(m_details, &QPushButton::clicked, this, &QuestionDialog::ShowDetails);
        foot->addWidget(m_details);
    }
    foot->addStretch(1);
    foot->addWidget(buttons);
    grid->addLayout(foot, 2, 0, 1, 2);

    // If both flags are set and both buttons exist, the alternate wins. A flag whose button is
    // missing passes the choice on, at last to the action, which is created unconditionally.
    QPushButton* preferred = desc.alternateIsDefault && m_alternate ? m_alternate
                             : desc.cancelIsDefault && m_cancel     ? m_cancel
                                                                    : m_action;
    // The other buttons lose auto-default, so moving the focus onto one of them does not make it
    // the button Enter clicks.
    for (QPushButton* b : buttons->findChildren<QPushButton*>())
        b->setAutoDefault(b == preferred);
    // Without an explicit default, the button box would make its first accept button the default
    // when shown.
    preferred->setDefault(true);
    preferred->setFocus();
    fitTo(area.isEmpty() ? screenArea(parent) : area);
}

// Null for a cancel or alternate button whose caption was empty.
QPushButton* QuestionDialog::Button(MessageDialogSpec::Button which) const {
    switch (which) {
    case MessageDialogSpec::Button::Action:
        return m_action;
    case MessageDialogSpec::Button::Cancel:
        return m_cancel;
    case MessageDialogSpec::Button::Alternate:
        return m_alternate;
    }
    return nullptr;
}

// Escape and the window's close box end in reject without coming through here, so m_answer then
// keeps its initial Cancel.
void QuestionDialog::answer(MessageDialogSpec::Button which) {
    m_answer = which;
    if (which == MessageDialogSpec::Button::Cancel)
        reject();
    else
        accept();
}

void QuestionDialog::fitTo(const QRect& area) {
    // As wide as a message box, and no taller than the screen leaves: the explanation scrolls.
    const int width = std::min(kWidth, area.width() - kFrameRoom);
    // The width is fixed first, because the heights measured below depend on where the texts wrap.
    setFixedWidth(width);
    layout()->activate();
    // An estimate of the text column: at the full 560 the explanation is measured 460 wide.
    const int explanationWidth = std::max(100, width - 100);
    // isHidden rather than isVisible: before the box is shown, every child still counts as not
    // visible.
    const int wanted = m_explanation->isHidden() ? 0 : m_explanation->heightForWidth(explanationWidth);
    // The height of all but the scroll area: message, buttons, margins and spacing.
    const int others = std::max(0, sizeHint().height() - m_scroll->sizeHint().height());
    const int room = std::max(60, area.height() - kFrameRoom - others);
    // On an area 768 high with others at 150, room is 768 - 48 - 150 = 570. An explanation wanting
    // 80 gets 84, while one wanting 900 gets 570 and scrolls.
    m_scroll->setFixedHeight(std::min(std::max(wanted, 0) + 4, room));
    adjustSize();
    setMaximumHeight(area.height() - kFrameRoom);
}

void QuestionDialog::keyPressEvent(QKeyEvent* event) {
    // With part of the explanation selected, the key goes on to QDialog and the whole question is
    // not copied.
    if (event == QKeySequence::Copy && !m_explanation->hasSelectedText()) {
        QStringList captions;
        // Buttons that were not created are null and leave no gap in the copied line.
        for (QPushButton* b : {m_details, m_action, m_alternate, m_cancel})
            if (b)
                captions << b->text();
        QGuiApplication::clipboard()->setText(m_desc.message + QStringLiteral("\n\n") + m_desc.explanation +
                                              QStringLiteral("\n\n") + captions.join(QStringLiteral("   ")));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void QuestionDialog::ShowDetails() {
    // The view lives on the stack and owns its widgets, which go with it after exec returns.
    QDialog view(this);
    view.setObjectName(QStringLiteral("QuestionDetails"));
    view.setWindowTitle(m_desc.detailsTitle.isEmpty() ? m_desc.detailsCaption : m_desc.detailsTitle);
    auto* layout = new QVBoxLayout(&view);
    if (!m_desc.detailsTitle.isEmpty())
        layout->addWidget(plainLabel(m_desc.detailsTitle, &view));
    auto* text = new QPlainTextEdit(&view);
    text->setObjectName(QStringLiteral("QuestionDetailsText"));
    text->setReadOnly(true);
    text->setPlainText(m_desc.details);
    layout->addWidget(text, 1);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &view);
    // A Close button has the reject role, so its click arrives as rejected.
    connect(close, &QDialogButtonBox::rejected, &view, &QDialog::reject);
    layout->addWidget(close);
    const QRect area = screenArea(this);
    view.resize(std::min(760, area.width() - kFrameRoom), std::min(600, area.height() - kFrameRoom));
    // With the focus in the text, the keyboard can scroll it at once.
    text->setFocus();
    view.exec();
}

} // namespace fw
