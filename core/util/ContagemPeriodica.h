#pragma once
#include <QtGlobal>

// Something that happens often and is told now and then: the first time at
// once, then at most once per interval, with how many happened since it was
// last told.
class TContagemPeriodica {
public:
    // One more at AgoraMs (a monotonic clock): how many to tell now, or 0
    // when it is not time yet. A clock that went back tells at once.
    int Conta(qint64 AgoraMs, qint64 IntervaloMs)
    {
        ++quantidade_;
        if (ultimo_ >= 0 && AgoraMs >= ultimo_ && AgoraMs - ultimo_ < IntervaloMs)
            return 0;
        ultimo_ = AgoraMs;
        const int n = quantidade_;
        quantidade_ = 0;
        return n;
    }

private:
    qint64 ultimo_ = -1;
    int quantidade_ = 0;
};
