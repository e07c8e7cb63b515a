/*
 * Counts login failures in two tables of Registro, one keyed by address and one by user name. Each
 * failure fades once per Esquecimento, and past FalhasLivres it sets a wait that doubles.
 * Tentativa asks Espera and, when there is no wait, counts the attempt as failed at once; Acertou
 * or Desistiu later gives that count back. A third table, proprios_, records where each name
 * logged on lately, and Espera lets those addresses skip the name's wait. Estado and Restaura
 * carry names and own addresses across a restart in wall-clock time.
 */
#include "web/FreioLogin.h"

#include "core/users/Login.h"
#include "platform/Clock.h"

#include <algorithm>
#include <utility>

namespace {

qint64 relogioParede()
{
    return Clock::now().toMSecsSinceEpoch();
}

} // namespace

// An empty clock falls back to the platform's monotonic ms, an empty wall clock to ms since the
// epoch.
TFreioLogin::TFreioLogin(Relogio agora, Relogio parede)
    : agora_(agora ? std::move(agora) : Relogio(&Clock::monotonicMs)),
      parede_(parede ? std::move(parede) : Relogio(&relogioParede))
{
}

void TFreioLogin::esquece(Registro& r, qint64 agora)
{
    // Only whole periods count: 25 minutes after desde, with a 10-minute Esquecimento, 2 failures
    // go and desde moves on 20 minutes, so the 5 minutes left still count toward the next.
    const qint64 periodos = (agora - r.desde) / Esquecimento;
    if (periodos <= 0)
        return;
    r.falhas = int(qMax<qint64>(0, r.falhas - periodos));
    r.desde += periodos * Esquecimento;
}

qint64 TFreioLogin::espera(const Tabela& t, const QString& chave, qint64 agora)
{
    const auto it = t.constFind(chave);
    // A key never seen, or one whose release time has passed, waits 0.
    return it == t.cend() ? 0 : qMax<qint64>(0, it->liberadoEm - agora);
}

void TFreioLogin::abreEspaco(Tabela& t, qint64 agora)
{
    // A spray of addresses or names cannot grow the table without bound:
    // the forgotten go first, then those below the ceiling not waiting, then
    // those below it still waiting. A key at its ceiling would give a guesser
    // its checks again: it goes last, the one that failed longest ago.
    t.removeIf([agora](Tabela::iterator it) {
        // The fading is written back while scanning, so every key that stays is brought up to now.
        esquece(it.value(), agora);
        return it->falhas == 0;
    });
    if (t.size() >= Maximo)
        t.removeIf([agora](Tabela::iterator it) { return it->falhas < TetoLogin && it->liberadoEm <= agora; });
    if (t.size() >= Maximo)
        t.removeIf([](Tabela::iterator it) { return it->falhas < TetoLogin; });
    // Only keys at the ceiling are left: the one whose last failure is oldest goes, which frees
    // one place.
    if (t.size() >= Maximo)
        t.erase(std::min_element(t.begin(), t.end(),
                                 [](const Registro& a, const Registro& b) { return a.desde < b.desde; }));
}

void TFreioLogin::conta(Tabela& t, const QString& chave, qint64 agora)
{
    // Space is made only for a new key; a key already present is updated in place.
    if (t.size() >= Maximo && !t.contains(chave))
        abreEspaco(t, agora);
    Registro& r = t[chave];
    esquece(r, agora);
    ++r.falhas;
    r.desde = agora;
    // With FalhasLivres 3 and EsperaInicial 1000, the third failure waits 1 s, the fourth 2 s, the
    // fifth 4 s. The shift is capped at 20, and from the twelfth failure (1000 << 9 = 512000)
    // EsperaMaxima holds the wait at 5 minutes.
    if (r.falhas >= FalhasLivres)
        r.liberadoEm = agora + qMin(EsperaMaxima, EsperaInicial << qMin(r.falhas - FalhasLivres, 20));
}

void TFreioLogin::devolve(Tabela& t, const QString& chave, qint64 agora)
{
    const auto it = t.find(chave);
    if (it == t.end())
        return;
    esquece(*it, agora);
    it->falhas = qMax(0, it->falhas - 1);
    // Back within the free failures: no wait.
    if (it->falhas < FalhasLivres)
        it->liberadoEm = 0;
    // A key with no failures left leaves the table, so the table holds only keys that still have
    // failures.
    if (it->falhas == 0)
        t.erase(it);
}

QString TFreioLogin::chaveLogin(const QString& login)
{
    // As logins are found: without regard to case. Longer than any login is
    // cut, so that a name sent can only be so big.
    return MaiusculaLogin(login.left(64));
}

bool TFreioLogin::proprio(const QString& chave, const QString& endereco, qint64 agora) const
{
    const auto it = proprios_.constFind(chave);
    if (it == proprios_.cend())
        return false;
    const auto e = it->constFind(endereco);
    // An address is the user's own only while its last logon is younger than EntradaRecente.
    return e != it->cend() && agora - *e < EntradaRecente;
}

qint64 TFreioLogin::Espera(const QString& endereco, const QString& login)
{
    const qint64 agora = agora_();
    qint64 e = espera(enderecos_, endereco, agora);
    // Without a user name, only the address's own wait applies.
    if (login.isEmpty())
        return e;
    const QString chave = chaveLogin(login);
    // Where the user logged on lately, the address's own count alone.
    if (proprio(chave, endereco, agora))
        return e;
    auto nome = logins_.find(chave);
    if (nome == logins_.end())
        return e;
    // The name's record is faded in place, so the table keeps the faded count.
    esquece(*nome, agora);
    // An address with no failure of late is let past the name's wait, until
    // the name has met its ceiling.
    bool falhou = false;
    if (auto it = enderecos_.find(endereco); it != enderecos_.end()) {
        esquece(*it, agora);
        falhou = it->falhas > 0;
    }
    // A name with 5 failures holds back only an address that has failed itself of late; at
    // TetoLogin (10) it holds back every address except the user's own, which returned above.
    if (falhou || nome->falhas >= TetoLogin)
        e = qMax(e, espera(logins_, chave, agora));
    return e;
}

qint64 TFreioLogin::Tentativa(const QString& endereco, const QString& login)
{
    // An attempt that must still wait is not counted, so retrying during a wait never lengthens
    // it.
    const qint64 e = Espera(endereco, login);
    if (e > 0)
        return e;
    const qint64 agora = agora_();
    conta(enderecos_, endereco, agora);
    if (!login.isEmpty())
        conta(logins_, chaveLogin(login), agora);
    ++mudancas_;
    return 0;
}

void TFreioLogin::Acertou(const QString& endereco, const QString& login)
{
    const qint64 agora = agora_();
    devolve(enderecos_, endereco, agora);
    if (login.isEmpty())
        return;
    const QString chave = chaveLogin(login);
    // All of the name's failures are dropped, while the address gets back only the one this
    // attempt cost.
    logins_.remove(chave);
    QHash<QString, qint64>& meus = proprios_[chave];
    // Own addresses of this name that have gone stale are dropped before this one is stamped with
    // now.
    meus.removeIf([agora](const QHash<QString, qint64>::iterator it) { return agora - it.value() >= EntradaRecente; });
    meus.insert(endereco, agora);
    // min_element compares the stored times, so the oldest logon goes.
    if (meus.size() > MaximoProprios)
        meus.erase(std::min_element(meus.begin(), meus.end()));
    limitaProprios();
    ++mudancas_;
}

void TFreioLogin::limitaProprios()
{
    qsizetype total = 0;
    for (const auto& meus : std::as_const(proprios_))
        total += meus.size();
    // Logons of many names: the oldest own address goes.
    while (total > MaximoPropriosTotal) {
        auto nome = proprios_.end();
        QHash<QString, qint64>::iterator maisVelho;
        for (auto it = proprios_.begin(); it != proprios_.end(); ++it) {
            if (it->isEmpty())
                continue;
            const auto e = std::min_element(it->begin(), it->end());
            // maisVelho is read only once nome is set, after the first non-empty table has set
            // both.
            if (nome == proprios_.end() || *e < *maisVelho) {
                nome = it;
                maisVelho = e;
            }
        }
        // While total is above the limit, some table is non-empty, so nome has been set.
        nome->erase(maisVelho);
        if (nome->isEmpty())
            proprios_.erase(nome);
        --total;
    }
}

void TFreioLogin::Desistiu(const QString& endereco, const QString& login)
{
    const qint64 agora = agora_();
    // Unlike Acertou, the name gets back only one failure, and no own address is recorded.
    devolve(enderecos_, endereco, agora);
    if (!login.isEmpty())
        devolve(logins_, chaveLogin(login), agora);
    ++mudancas_;
}

TEstadoFreioLogin TFreioLogin::Estado() const
{
    const qint64 agora = agora_();
    const qint64 parede = parede_();
    // A monotonic time becomes wall time by its distance from now: a release 30 s ahead is kept as
    // wall-now plus 30 s.
    const auto naParede = [&](qint64 t) { return parede + (t - agora); };
    TEstadoFreioLogin e;
    for (auto it = logins_.cbegin(); it != logins_.cend(); ++it) {
        Registro r = it.value();
        // The fading is done on a copy, so Estado stays const and the live counts are left as they
        // are.
        esquece(r, agora);
        if (r.falhas > 0)
            e.Nomes.append(TEstadoFreioLogin::Nome{it.key(), r.falhas, naParede(r.desde),
                                                   r.liberadoEm > agora ? naParede(r.liberadoEm) : 0});
    }
    for (auto nome = proprios_.cbegin(); nome != proprios_.cend(); ++nome)
        for (auto it = nome->cbegin(); it != nome->cend(); ++it)
            if (agora - it.value() < EntradaRecente)
                e.Proprios.append(TEstadoFreioLogin::Proprio{nome.key(), it.key(), naParede(it.value())});
    return e;
}

void TFreioLogin::Restaura(const TEstadoFreioLogin& e)
{
    const qint64 agora = agora_();
    const qint64 parede = parede_();
    // A time after now (the clock set back meanwhile) counts as now.
    const auto noRelogio = [&](qint64 t) { return agora + qMin<qint64>(0, t - parede); };
    // Only names and own addresses are replaced; the address counts stay as they are.
    logins_.clear();
    proprios_.clear();
    for (const TEstadoFreioLogin::Nome& n : e.Nomes) {
        if (n.Login.isEmpty() || n.Falhas <= 0 || logins_.size() >= Maximo)
            continue;
        Registro r{n.Falhas, noRelogio(n.Desde), 0};
        // A release still ahead keeps what is left of its wait, at most EsperaMaxima, counted from
        // now.
        if (n.LiberadoEm > parede)
            r.liberadoEm = agora + qMin(EsperaMaxima, n.LiberadoEm - parede);
        // Fading from the kept time happens here, so time spent stopped counts; a name faded to no
        // failures is not taken.
        esquece(r, agora);
        if (r.falhas > 0)
            logins_.insert(n.Login, r);
    }
    for (const TEstadoFreioLogin::Proprio& p : e.Proprios) {
        const qint64 em = noRelogio(p.Em);
        // The lookup with [] adds an empty table for a new name; the removal below drops it again
        // when nothing was added.
        QHash<QString, qint64>& meus = proprios_[p.Login];
        if (!p.Login.isEmpty() && agora - em < EntradaRecente && meus.size() < MaximoProprios)
            meus.insert(p.Endereco, qMax(em, meus.value(p.Endereco, em)));
        if (meus.isEmpty())
            proprios_.remove(p.Login);
    }
    limitaProprios();
    ++mudancas_;
}
