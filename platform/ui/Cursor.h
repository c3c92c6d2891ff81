#pragma once
// The hourglass.  The program sets it before long work and puts the normal
// cursor back when it ends; windows put the normal cursor back when they are
// activated or closed.  Like the old screen cursor it is one program-wide
// state: setBusy() twice needs only one setNormal().
//
// BusyCursor shows the hourglass for a scope and then puts back whatever was
// there before, so it nests inside code that uses setBusy()/setNormal().
class Cursor {
public:
    static void setBusy();
    static void setNormal();
    static bool isBusy();
};

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_wasBusy;
};
