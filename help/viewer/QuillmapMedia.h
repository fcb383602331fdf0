#pragma once
#include "framework/Window.h"

#include <QSize>
#include <functional>

class QAudioOutput;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QVideoWidget;

// The small modal window a movie or sound of the guide plays in: the picture, a controller bar
// (play/pause and a position slider) and the Close button along the bottom.
class QuillmapMedia : public fw::Window {
    Q_OBJECT
public:
    explicit QuillmapMedia(QWidget* parent = nullptr);

    QWidget* AVPlayer() const { return m_avPlayer; }
    QPushButton* PlayBtn() const { return m_playBtn; }
    QSlider* PositionSlider() const { return m_positionSlider; }

    // Opens the file and waits until the player knows its size and length, so the window can be
    // sized before it shows. False when the file cannot be played.
    bool OpenMovie(const QString& file);
    QString Movie() const { return m_file; }
    // The picture's own size; 0 x 0 for a sound.
    QSize NaturalSize() const { return m_natural; }
    // Puts the player at top with its picture (if any) above the controller bar.
    void PlacePlayer(int top);
    // Sizes the window, no smaller than its minimum, with the Close button along its bottom.
    void SetWindowSize(int width, int height);
    // The width of the player's controller bar.
    int ControllerWidth() const;
    static constexpr int kControllerHeight = 24;

    // Starts playback and waits until the window is closed.
    void PlayModal();

    // Tests see the window here instead of its playing and waiting.
    static std::function<void(QuillmapMedia&)> ShowHook;
    // How long OpenMovie waits for the player to read the file.
    static int OpenTimeoutMs;

public slots:
    void CloseBtn_Action();
    void PlayBtn_Action();

private:
    void showPlaying(bool playing);
    QWidget* m_avPlayer = nullptr;
    QVideoWidget* m_videoWidget = nullptr;
    QPushButton* m_playBtn = nullptr;
    QSlider* m_positionSlider = nullptr;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QString m_file;
    QSize m_natural;
};
