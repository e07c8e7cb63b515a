#include "web/DespachoWeb.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/Permissoes.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "web/EscapaWeb.h"
#include "web/VerificadorSenhasWeb.h"
#include "core/users/Senha.h"

#include <algorithm>

const QString TDespachoWeb::MsgSessaoEncerrada = QStringLiteral("Sessão encerrada. Realize o login novamente.");
const QString TDespachoWeb::MsgOcupado = QStringLiteral("Servidor ocupado. Tente de novo em instantes.");
const QString TDespachoWeb::MsgCsrf = QStringLiteral("Requisição recusada: recarregue a página.");

int InteiroWeb(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw VekError(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto));
    return v;
}

TDespachoWeb::TDespachoWeb(TSessoesWeb& sessoes, TFreioLogin& freio, TModelosWeb& modelos)
    : sessoes_(sessoes), freio_(freio), modelos_(modelos)
{
}

void TDespachoWeb::Registra(const QString& tela, Direitos direitos, Tela handler)
{
    if (tela.isEmpty() || !handler)
        throw VekError(QStringLiteral("Tela web incompleta: '%1'.").arg(tela));
    if (direitos.isEmpty())
        throw VekError(QStringLiteral("A tela web '%1' não nomeia direitos.").arg(tela));
    for (const auto& [acao, quem] : std::as_const(direitos)) {
        // A way with no pair would let everybody in.
        const bool vazia =
            std::any_of(quem.cbegin(), quem.cend(), [](const TExigenciaWeb& e) { return e.Todos.isEmpty(); });
        if (acao.isEmpty() || quem.isEmpty() || vazia)
            throw VekError(QStringLiteral("A ação '%1' da tela web '%2' não nomeia direitos.").arg(acao, tela));
    }
    if (telas_.contains(tela))
        throw VekError(QStringLiteral("Tela web registrada duas vezes: '%1'.").arg(tela));
    telas_.insert(tela, {std::move(direitos), std::move(handler)});
}

QStringList TDespachoWeb::Telas() const
{
    QStringList nomes = telas_.keys();
    nomes.sort();
    return nomes;
}

DireitosWeb TDespachoWeb::DireitosDe(const QString& tela, const QString& acao) const
{
    const auto it = telas_.constFind(tela);
    if (it == telas_.cend())
        return {};
    for (const auto& [a, direitos] : it->DireitosTela)
        if (a == acao)
            return direitos;
    return {};
}

bool TDespachoWeb::Pode(const TUsuario& u, const QString& tela, const QString& acao) const
{
    const DireitosWeb formas = DireitosDe(tela, acao);
    return std::any_of(formas.cbegin(), formas.cend(), [&u](const TExigenciaWeb& e) {
        return std::all_of(e.Todos.cbegin(), e.Todos.cend(),
                           [&u](const QPair<quint8, quint8>& p) { return VerificaPermissao(p.first, p.second, &u); });
    });
}

namespace {

const QString ErroValidarUsuario = QStringLiteral("Erro ao validar usuario.\r\n\r\nErro: ");

// A call listing by one without the right to every call: it shows the
// user's own extension's calls alone.
bool listagemForcada(const TUsuario& u, const QString& tela, const QString& acao)
{
    return (tela == QLatin1String("CHAMADAS") || tela == QLatin1String("TARIFACAO")) && acao == QLatin1String("ATUALIZAR")
           && !VerificaPermissao(DireitoChamadasTodas, AcaoAbrir, &u);
}

QString numeroProprio(const TUsuario& u)
{
    return u.Ramal == RamalNenhum ? QString() : RamalFlexivel(u.Ramal);
}

} // namespace

bool TDespachoWeb::Permite(const TUsuario& u, const QString& tela, const QString& acao) const
{
    // Without an extension of its own, one forced to it may see no call at all.
    return Pode(u, tela, acao) && !(listagemForcada(u, tela, acao) && numeroProprio(u).isEmpty());
}

TSaidaWeb TDespachoWeb::Processa(const TEntradaWeb& e)
{
    TSaidaWeb saida;
    processa(
        e, [](const QString& senha, const QString& hash, const std::function<void(bool)>& fim) {
            fim(ConfereSenhaWeb(senha, hash));
            return true;
        },
        [&saida](TSaidaWeb s) { saida = std::move(s); });
    return saida;
}

void TDespachoWeb::Processa(const TEntradaWeb& e, TVerificadorSenhasWeb& verificador, QObject* contexto, Fim saida)
{
    processa(
        e,
        [&verificador, contexto](const QString& senha, const QString& hash, std::function<void(bool)> fim) {
            return verificador.Verifica(senha, hash, contexto, std::move(fim));
        },
        saida);
}

void TDespachoWeb::processa(const TEntradaWeb& e, const Conferencia& confere, Fim fim)
{
    modelos_.RecarregaScriptVazio();
    // Every answer is a page: none at all (an empty "script.htm") is a
    // failure, and a login it would have begun is no login.
    const Fim saida = [this, fim = std::move(fim)](TSaidaWeb s) {
        if (s.Pagina.isEmpty()) {
            if (!s.NovoToken.isEmpty())
                sessoes_.Encerra(s.NovoToken);
            s.NovoToken.clear();
            s.Pagina = modelos_.PaginaErro(QStringLiteral("Nenhuma ação a ser executada!"));
        }
        fim(std::move(s));
    };
    TSaidaWeb s;
    TRequisicaoWeb r;
    r.Modelos = &modelos_;
    r.Contagens = &contagens_;
    r.Fatias = &fatias_;
    try {
        r.Itens = TItensWeb::Le(e.Corpo);
        const QString tela = r.Itens.Valor(QStringLiteral("TELA"));
        const TSessaoWeb* sessao = e.Token.isEmpty() ? nullptr : sessoes_.Localiza(e.Token);
        if (tela == QLatin1String("LOGIN")) {
            // A login ends the session the browser came with once it succeeds.
            if (!processaLogin(r, e, confere, saida))
                return;
        } else if (tela == QLatin1String("SAIR")) {
            // The session's own cookie asks to end it (SameSite keeps other
            // sites' pages from sending it): no form token is needed.
            if (sessao)
                sessoes_.Encerra(e.Token);
            s.ApagaCookie = true;
            r.Resposta = modelos_.PaginaScript({QStringLiteral("window.open(\"index.htm\",\"_top\");")});
        } else {
            std::optional<TUsuario> usuario = usuarioDe(e.Token, sessao);
            if (tela == QLatin1String("TOP")) {
                processaTopo(r, sessao, usuario ? &*usuario : nullptr);
            } else {
                verificaSessao(r, tela, sessao, usuario ? &*usuario : nullptr);
                if (auto it = telas_.constFind(tela); it != telas_.cend())
                    it->Handler(r);
            }
        }
        s.Pagina = r.Resposta;
    } catch (...) {
        s.Pagina = modelos_.PaginaErro(exceptionMessage(std::current_exception()));
    }
    saida(std::move(s));
}

bool TDespachoWeb::processaLogin(TRequisicaoWeb& r, const TEntradaWeb& e, const Conferencia& confere, const Fim& saida)
{
    try {
        if (r.Itens.Valor(QStringLiteral("ACAO")) != QLatin1String("LOGIN")) {
            r.Resposta = modelos_.PaginaScript({});
            return true;
        }
        const QString login = r.Itens.Valor(QStringLiteral("eLogin"));
        // The keys that the desktop's windows drop from a password are
        // dropped here too: the same keys log on at both.
        const QString senha = SenhaComoDigitada(r.Itens.Valor(QStringLiteral("eSenha")));
        // Counted as failed from here until it turns out right.
        if (const qint64 espera = freio_.Tentativa(e.Endereco, login); espera > 0)
            throw VekError(QStringLiteral("Muitas tentativas sem sucesso. Tente de novo em %1 segundos.")
                               .arg((espera + 999) / 1000));
        // Another station may have deleted, replaced or added users since.
        // Users that cannot be read are no failed guess.
        if (!login.isEmpty()) {
            try {
                RecarregaUsuarios();
            } catch (...) {
                freio_.Desistiu(e.Endereco, login);
                throw;
            }
        }
        const TUsuario* u = ListaUsuarios && !login.isEmpty() ? ListaUsuarios->LocalizaLogin(login) : nullptr;
        const TUsuario conferido = u ? *u : TUsuario{};
        if (senha.isEmpty()) {
            TSaidaWeb s;
            concluiLogin(e, login, senha, conferido, false, s);
            saida(std::move(s));
            return false;
        }
        // An unknown login costs the same check as a known one.
        const bool aceita = confere(senha, conferido.SenhaCry, [this, e, login, senha, conferido, saida](bool ok) {
            TSaidaWeb s;
            concluiLogin(e, login, senha, conferido, ok, s);
            saida(std::move(s));
        });
        if (!aceita) {
            freio_.Desistiu(e.Endereco, login);
            TSaidaWeb s;
            s.Status = 503;
            s.Pagina = modelos_.PaginaErro(QStringLiteral("Erro ao efetuar login.\r\n\r\nErro: ") + MsgOcupado);
            saida(std::move(s));
        }
        return false;
    } catch (...) {
        rethrowWith(QStringLiteral("Erro ao efetuar login.\r\n\r\nErro: "));
    }
}

void TDespachoWeb::concluiLogin(const TEntradaWeb& e, const QString& login, const QString& senha,
                                const TUsuario& conferido, bool ok, TSaidaWeb& s)
{
    try {
        const QString& hash = conferido.SenhaCry;
        // The user may have gone, been followed by another under its code, or
        // changed password while the check ran.
        std::optional<TUsuario> vigente;
        try {
            if (ok && ListaUsuarios)
                vigente = ListaUsuarios->Vigente(conferido.Codigo, conferido.Selo);
        } catch (...) {
            freio_.Desistiu(e.Endereco, login);
            throw;
        }
        TUsuario* u = vigente ? ListaUsuarios->LocalizaMesmo(conferido.Codigo, conferido.Selo) : nullptr;
        if (!u || u->SenhaCry != hash || vigente->SenhaCry != hash)
            throw VekError(QStringLiteral("Usuário/Senha incorreta."));
        // An old form or weaker settings are written again as a hash (the
        // desktop's own path; it checks once more, rarely and only for the
        // right password).
        if (SenhaPrecisaRecriptografar(hash))
            ListaUsuarios->EfetuaLogin(login, senha);
        else
            DefinePermissoes(u);
        freio_.Acertou(e.Endereco, login);
        // A new login never keeps the token the browser came with.
        if (!e.Token.isEmpty())
            sessoes_.Encerra(e.Token);
        s.NovoToken = sessoes_.Cria(*u);
        s.Pagina = modelos_.PaginaScript({QStringLiteral("window.open(\"home.htm\",\"_top\");")});
    } catch (...) {
        s.Pagina = modelos_.PaginaErro(QStringLiteral("Erro ao efetuar login.\r\n\r\nErro: ")
                                       + exceptionMessage(std::current_exception()));
    }
}

std::optional<TUsuario> TDespachoWeb::usuarioDe(const QByteArray& token, const TSessaoWeb*& sessao)
{
    if (!sessao)
        return std::nullopt;
    std::optional<TUsuario> u;
    try {
        u = ListaUsuarios ? ListaUsuarios->Vigente(sessao->CodigoUsuario, sessao->SeloUsuario) : std::nullopt;
    } catch (...) {
        rethrowWith(ErroValidarUsuario);
    }
    // A session ends with its user.
    if (!u) {
        sessoes_.Encerra(token);
        sessao = nullptr;
    }
    return u;
}

void TDespachoWeb::processaTopo(TRequisicaoWeb& r, const TSessaoWeb* sessao, const TUsuario* u)
{
    QStringList linhas;
    try {
        if (r.Itens.Valor(QStringLiteral("ACAO")) == QLatin1String("SALVAR")) {
            if (!sessao || !u) {
                linhas << QStringLiteral("window.open(\"index.htm\",\"_top\");");
            } else {
                linhas << QStringLiteral("top.fraTop.document.frmTop.COD_CONTATO.value = ") + QString::number(u->Codigo)
                       << QStringLiteral("top.fraTop.document.frmTop.CSRF.value = \"")
                              + EscapaJs(QString::fromLatin1(sessao->Csrf)) + QStringLiteral("\";");
            }
        }
        r.Resposta = modelos_.PaginaScript(linhas);
    } catch (...) {
        rethrowWith(ErroValidarUsuario);
    }
}

void TDespachoWeb::verificaSessao(TRequisicaoWeb& r, const QString& tela, const TSessaoWeb* sessao, TUsuario* usuario)
{
    QStringList linhas;
    try {
        if (!sessao || !usuario)
            throw VekError(MsgSessaoEncerrada);
        if (!TSessoesWeb::CsrfConfere(*sessao, r.Itens.Valor(QStringLiteral("CSRF")).toLatin1()))
            throw VekError(MsgCsrf);
        // Rights come from the category as it stands now, whatever the user
        // list's objects hold from an earlier login.
        TUsuario& copia = *usuario;
        r.Usuario = &copia;
        const QString acao = r.Itens.Valor(QStringLiteral("ACAO"));
        // A screen is served only under the rights it names; a name that is
        // no screen gets the check's page alone.
        if (telas_.contains(tela) && !Permite(copia, tela, acao))
            NegaAcao();
        if (listagemForcada(copia, tela, acao)) {
            const QString numero = numeroProprio(copia);
            r.RamalForcado = copia.Ramal;
            r.Itens.DefineValor(QStringLiteral("eRamal"), numero);
            linhas << QStringLiteral("lkForm.eRamal.value = \"") + EscapaJs(numero) + QStringLiteral("\";")
                   << QStringLiteral("lkForm.eRamal.disabled = \"true\";");
            if (tela == QLatin1String("CHAMADAS")) {
                r.Itens.DefineValor(QStringLiteral("ckbRamal"), QStringLiteral("1"));
                linhas << QStringLiteral("lkForm.ckbRamal.checked =  \"true\";")
                       << QStringLiteral("lkForm.ckbRamal.disabled = \"true\";");
            }
        }
        r.Resposta += modelos_.PaginaScript(linhas);
    } catch (...) {
        // Unlike the desktop's boxes, the error page shows the check's text in
        // front of a refusal of rights too.
        throw VekError(ErroValidarUsuario + exceptionMessage(std::current_exception()));
    }
}
