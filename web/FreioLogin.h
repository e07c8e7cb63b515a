#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

// What the brake keeps across a restart: the user names with failures and
// the addresses each name logged on from, with their times on the wall clock
// (ms since the epoch), so that time spent stopped counts too.
struct TEstadoFreioLogin {
    struct Nome {
        QString Login;          // as the brake keys it (upper case, cut)
        int Falhas = 0;
        qint64 Desde = 0;       // the fading counts from here
        qint64 LiberadoEm = 0;  // no attempt before this; 0: no wait
    };
    struct Proprio {
        QString Login;
        QString Endereco;
        qint64 Em = 0;          // the last logon from there
    };
    QList<Nome> Nomes;
    QList<Proprio> Proprios;
};

// Password guessing on the web login, slowed by address and by user name.
// Each attempt counts as failed from the moment its password goes to be
// checked (so that guesses sent side by side gain nothing) until it turns out
// right. Past a few failures an address, or a user name, waits before its next
// attempt, twice as long after each further failure, up to a limit. Failures
// fade: one is forgotten for every period without a new one.
// A user name's wait holds back addresses that have failed lately
// themselves, and past a ceiling of failures at the name every address, so
// that a guesser who changes address at each try is slowed too. An address
// where the user logged on lately is held back by its own count alone: the
// user still logs on from their own desk while a guesser waits. Logging on
// with one's own account clears no address.
// Nothing here waits: the answer says how long, and the caller refuses.
// When the tables are full a new key takes the place of forgotten ones
// first, then of those below the ceiling; a key at its ceiling leaves last.
class TFreioLogin {
public:
    using Relogio = std::function<qint64()>;   // ms, only forward
    // Without a clock: Clock::monotonicMs. Without a wall clock (ms since the
    // epoch, for what is kept across a restart): Clock::now.
    explicit TFreioLogin(Relogio Agora = {}, Relogio Parede = {});

    // Ms the attempt from Endereco for Login must still wait; 0: go ahead.
    qint64 Espera(const QString& Endereco, const QString& Login);
    // Espera, and when it is 0 the attempt is counted as failed.
    qint64 Tentativa(const QString& Endereco, const QString& Login);
    // A counted attempt was right: its count is given back to the address,
    // the user name's failures are forgotten and the address is the user's
    // own for a while.
    void Acertou(const QString& Endereco, const QString& Login);
    // A counted attempt was never checked (the server was busy): its count is
    // given back.
    void Desistiu(const QString& Endereco, const QString& Login);

    // What a restart must not lose: the names' failures not yet forgotten and
    // their own addresses of the last 30 days.
    TEstadoFreioLogin Estado() const;
    // Takes a kept state in place of the names and own addresses held now.
    // Entries forgotten meanwhile, over the limits or with times after now
    // (a clock set back) are taken as they stand today.
    void Restaura(const TEstadoFreioLogin& Estado);
    // Grows with every change worth keeping (a failure counted or given
    // back, a logon).
    quint64 Mudancas() const { return mudancas_; }

    static constexpr int FalhasLivres = 3;
    static constexpr qint64 EsperaInicial = 1000;
    static constexpr qint64 EsperaMaxima = 5 * 60 * 1000;
    // One failure is forgotten per this time without a new one (longer than
    // the longest wait, so a waiting guesser never sees its count drop).
    static constexpr qint64 Esquecimento = 10 * 60 * 1000;
    // Addresses and user names kept at most, each.
    static constexpr int Maximo = 10000;
    // Failures at a user name, from any addresses, past which its wait holds
    // back every address but the user's own.
    static constexpr int TetoLogin = 10;
    // An address the user logged on from within this is the user's own.
    static constexpr qint64 EntradaRecente = 30LL * 24 * 60 * 60 * 1000;
    // Own addresses kept per user name at most (the latest), and in all.
    static constexpr int MaximoProprios = 16;
    static constexpr int MaximoPropriosTotal = Maximo;

private:
    struct Registro {
        int falhas = 0;
        qint64 desde = 0;        // the fading counts from here
        qint64 liberadoEm = 0;   // no attempt before this
    };
    using Tabela = QHash<QString, Registro>;

    static void esquece(Registro& r, qint64 agora);
    static qint64 espera(const Tabela& t, const QString& chave, qint64 agora);
    static void abreEspaco(Tabela& t, qint64 agora);
    static void conta(Tabela& t, const QString& chave, qint64 agora);
    static void devolve(Tabela& t, const QString& chave, qint64 agora);
    static QString chaveLogin(const QString& Login);
    bool proprio(const QString& Chave, const QString& Endereco, qint64 Agora) const;
    void limitaProprios();

    Relogio agora_;
    Relogio parede_;
    quint64 mudancas_ = 0;
    Tabela enderecos_;
    Tabela logins_;
    // By user name: the addresses it logged on from, with the time of the last.
    QHash<QString, QHash<QString, qint64>> proprios_;
};
