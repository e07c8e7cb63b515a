#include "web/FreioLogin.h"

#include "core/users/Login.h"
#include "platform/Clock.h"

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

qint64 TFreioLogin::Espera(const QString& endereco, const QString& login)
{
    const qint64 agora = agora_();
    qint64 e = espera(enderecos_, endereco, agora);
    if (login.isEmpty())
        return e;
    // An address with no failure of late is let past the name's wait.
    auto it = enderecos_.find(endereco);
    if (it != enderecos_.end()) {
        esquece(*it, agora);
        if (it->falhas > 0)
            e = qMax(e, espera(logins_, chaveLogin(login), agora));
    }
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
    devolve(enderecos_, endereco, agora_());
    logins_.remove(chaveLogin(login));
}

void TFreioLogin::Desistiu(const QString& endereco, const QString& login)
{
    const qint64 agora = agora_();
    devolve(enderecos_, endereco, agora);
    if (!login.isEmpty())
        devolve(logins_, chaveLogin(login), agora);
}
