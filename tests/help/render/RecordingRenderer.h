#pragma once
#include "help/render/qmRenderer.h"

#include <vector>

// An engine that keeps every reported piece, as the canvas does, also from nested cells.
class RecordingRenderer : public qmRenderer {
public:
    struct Piece {
        qmHTMLItem* item;
        qmRect area;
    };
    explicit RecordingRenderer(int width, std::vector<Piece>* sink = nullptr)
        : qmRenderer(width), m_sink(sink ? sink : &pieces) {}
    std::vector<Piece> pieces;

protected:
    void ItemRendered(qmHTMLItem& item, const qmRect& area) override { m_sink->push_back({&item, area}); }
    std::unique_ptr<qmRenderer> GetSubstate(int width) override {
        return std::make_unique<RecordingRenderer>(width, m_sink);
    }

private:
    std::vector<Piece>* m_sink;
};
