#pragma once

#include <QKeyCombination>
#include <QPointF>

#include <vector>

namespace relmap {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch
{
    int fingerId = 0;
    QPointF position; // screen pixels, y up, origin lower left
    QPointF deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    bool endPending = false; // lifted in the frame it began: Ended comes on the next frame
};

// Pointer state of one frame, built from the raw pointer reports (Qt events, or tests) received since
// the previous frame. Pointer 0 is the left mouse button or the first finger, pointer 1 the right
// button or the second finger. A held left button also counts as a touch (id kMouseFingerId), so
// desktop mouse and automation drive touch code as a finger would; touch screens report their fingers.
class InputState
{
public:
    static constexpr int kMouseFingerId = -1;

    // Raw reports, applied at the next BeginFrame in the order received.
    void MouseDown(int button, QPointF position);
    void MouseMove(QPointF position);
    void MouseUp(int button, QPointF position);
    void TouchDown(int id, QPointF position);
    void TouchMove(int id, QPointF position);
    void TouchUp(int id, QPointF position);
    void Scroll(QPointF notches);
    // Relative spread change: 0.1 = the fingers moved 10% further apart.
    void Pinch(qreal delta);
    // A key pressed with its modifiers (held or repeated keys report again).
    void KeyPress(QKeyCombination key);

    void BeginFrame();

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    QPointF mousePosition() const { return m_position; }
    int touchCount() const { return int(m_touches.size()); }
    Touch GetTouch(int index) const;
    const std::vector<Touch> &touches() const { return m_touches; }
    // Wheel notches this frame (y > 0: away from the user).
    QPointF mouseScrollDelta() const { return m_scroll; }
    // Spread change this frame, from two moving fingers, Ctrl+wheel or a trackpad pinch.
    qreal pinchDelta() const { return m_pinch; }
    // Whether this key with exactly these modifiers was pressed this frame.
    bool GetKeyDown(QKeyCombination key) const;

private:
    struct Report
    {
        enum Kind { Down, Move, Up, ScrollWheel, PinchSpread, Key } kind;
        int id; // finger id, or kMouseFingerId - button for the mouse
        QPointF position;
        qreal amount = 0;
        QKeyCombination key = {};
    };
    Touch *touch(int id);
    void apply(const Report &r);
    void touchBegin(int id, QPointF position);
    void touchMove(int id, QPointF position);
    void touchEnd(int id, QPointF position);

    std::vector<Report> m_reports;
    std::vector<Touch> m_touches;
    bool m_rightHeld = false, m_rightDown = false, m_rightUp = false;
    QPointF m_position;
    QPointF m_scroll;
    qreal m_pinch = 0;
    std::vector<QKeyCombination> m_keys;
};

// The current engine's input, in the names game code expects.
class Input
{
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static QPointF mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static QPointF mouseScrollDelta();
    static qreal pinchDelta();
    static bool GetKeyDown(QKeyCombination key);
};

} // namespace relmap
