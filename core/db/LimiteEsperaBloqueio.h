#pragma once
#include "core/db/BancoDados.h"
#include "platform/VekError.h"

#include <QString>

// While it lives, a statement on the connection that waits for a lock another
// session holds gives up after EsperaMaximaMs, instead of holding the
// program's loop until the lock ends: on PostgreSQL a table locked by another
// station's upgrade or by hand, or a row another transaction changes (it
// throws EsperaBloqueioEsgotada); on SQLite a write that waits for another
// instance's write transaction (its readers never wait). For the work of the
// main loop that must not stall: a failed read refuses what it was for, a
// failed write is kept by its caller and tried again. Scopes may nest; the
// outermost one gives the connection back its own setting.
class TLimiteEsperaBloqueio {
public:
    static constexpr int EsperaMaximaMs = 1000;

    explicit TLimiteEsperaBloqueio(const QString& conexao = BASEVEK);
    ~TLimiteEsperaBloqueio();
    TLimiteEsperaBloqueio(const TLimiteEsperaBloqueio&) = delete;
    TLimiteEsperaBloqueio& operator=(const TLimiteEsperaBloqueio&) = delete;

private:
    QString conexao_;
    MotorBanco motor_ = MotorBanco::SQLite;
    QString anterior_;
    bool conta_ = false;      // counted in the nesting depth
    bool definido_ = false;   // this scope set the limit
};

// A statement gave up waiting for another session's lock.
class EsperaBloqueioEsgotada : public VekError {
public:
    using VekError::VekError;
};
