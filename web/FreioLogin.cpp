#include "web/FreioLogin.h"

#include "core/users/Login.h"
#include "platform/Clock.h"

#include <algorithm>

TFreioLogin::TFreioLogin(Relogio agora) : agora_(agora ? std::move(agora) : Relogio(&Clock::monotonicMs)) {}

void TFreioLogin::esquece(Registro& r, qint64 agora)
{
    const qint64 periodos = (agora - r.desde) / Esquecimento;
    if (periodos <= 0)
        return;
    r.falhas = int(qMax<qint64>(0, r.falhas - periodos));
    r.desde += periodos * Esquecimento;
}

qint64 TFreioLogin::espera(const Tabela& t, const QString& chave, qint64 agora)
{
    const auto it = t.constFind(chave);
    return it == t.cend() ? 0 : qMax<qint64>(0, it->liberadoEm - agora);
}

void TFreioLogin::conta(Tabela& t, const QString& chave, qint64 agora)
{
    if (t.size() >= Maximo && !t.contains(chave)) {
        // A spray of addresses or names cannot grow the table without bound:
        // the forgotten go first, then those not waiting.
        t.removeIf([agora](Tabela::iterator it) {
            esquece(it.value(), agora);
            return it->falhas == 0;
        });
        if (t.size() >= Maximo)
            t.removeIf([agora](Tabela::iterator it) { return it->liberadoEm <= agora; });
    }
    Registro& r = t[chave];
    esquece(r, agora);
    ++r.falhas;
    r.desde = agora;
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
    return e != it->cend() && agora - *e < EntradaRecente;
}

qint64 TFreioLogin::Espera(const QString& endereco, const QString& login)
{
    const qint64 agora = agora_();
    qint64 e = espera(enderecos_, endereco, agora);
    if (login.isEmpty())
        return e;
    const QString chave = chaveLogin(login);
    // Where the user logged on lately, the address's own count alone.
    if (proprio(chave, endereco, agora))
        return e;
    auto nome = logins_.find(chave);
    if (nome == logins_.end())
        return e;
    esquece(*nome, agora);
    // An address with no failure of late is let past the name's wait, until
    // the name has met its ceiling.
    bool falhou = false;
    if (auto it = enderecos_.find(endereco); it != enderecos_.end()) {
        esquece(*it, agora);
        falhou = it->falhas > 0;
    }
    if (falhou || nome->falhas >= TetoLogin)
        e = qMax(e, espera(logins_, chave, agora));
    return e;
}

qint64 TFreioLogin::Tentativa(const QString& endereco, const QString& login)
{
    const qint64 e = Espera(endereco, login);
    if (e > 0)
        return e;
    const qint64 agora = agora_();
    conta(enderecos_, endereco, agora);
    if (!login.isEmpty())
        conta(logins_, chaveLogin(login), agora);
    return 0;
}

void TFreioLogin::Acertou(const QString& endereco, const QString& login)
{
    const qint64 agora = agora_();
    devolve(enderecos_, endereco, agora);
    if (login.isEmpty())
        return;
    const QString chave = chaveLogin(login);
    logins_.remove(chave);
    QHash<QString, qint64>& meus = proprios_[chave];
    meus.removeIf([agora](const QHash<QString, qint64>::iterator it) { return agora - it.value() >= EntradaRecente; });
    meus.insert(endereco, agora);
    if (meus.size() > MaximoProprios)
        meus.erase(std::min_element(meus.begin(), meus.end()));
}

void TFreioLogin::Desistiu(const QString& endereco, const QString& login)
{
    const qint64 agora = agora_();
    devolve(enderecos_, endereco, agora);
    if (!login.isEmpty())
        devolve(logins_, chaveLogin(login), agora);
}
