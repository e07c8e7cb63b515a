#pragma once
#include <QHash>
#include <QString>
#include <functional>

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
class TFreioLogin {
public:
    using Relogio = std::function<qint64()>;   // ms, only forward
    // Without a clock: Clock::monotonicMs.
    explicit TFreioLogin(Relogio Agora = {});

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
    // Own addresses kept per user name at most (the latest).
    static constexpr int MaximoProprios = 16;

private:
    struct Registro {
        int falhas = 0;
        qint64 desde = 0;        // the fading counts from here
        qint64 liberadoEm = 0;   // no attempt before this
    };
    using Tabela = QHash<QString, Registro>;

    static void esquece(Registro& r, qint64 agora);
    static qint64 espera(const Tabela& t, const QString& chave, qint64 agora);
    static void conta(Tabela& t, const QString& chave, qint64 agora);
    static void devolve(Tabela& t, const QString& chave, qint64 agora);
    static QString chaveLogin(const QString& Login);
    bool proprio(const QString& Chave, const QString& Endereco, qint64 Agora) const;

    Relogio agora_;
    Tabela enderecos_;
    Tabela logins_;
    // By user name: the addresses it logged on from, with the time of the last.
    QHash<QString, QHash<QString, qint64>> proprios_;
};
