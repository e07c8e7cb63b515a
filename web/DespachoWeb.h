#pragma once
#include "core/users/Usuario.h"
#include "web/ContagensWeb.h"
#include "web/FatiasWeb.h"
#include "web/FreioLogin.h"
#include "web/ItensWeb.h"
#include "web/ModelosWeb.h"
#include "web/SessoesWeb.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TVerificadorSenhasWeb;

// One way to be allowed an action: every (right, action) pair of it held.
// A single pair converts to it, so a list of pairs reads as "any of these".
struct TExigenciaWeb {
    TExigenciaWeb(quint8 Direito, quint8 Acao) : Todos{{Direito, Acao}} {}
    TExigenciaWeb(std::initializer_list<QPair<quint8, quint8>> Pares) : Todos(Pares) {}
    QList<QPair<quint8, quint8>> Todos;
};
// The rights an action of a screen needs: any one of the ways will do.
using DireitosWeb = QList<TExigenciaWeb>;
// The rights of a screen: each action (ACAO) it serves with the rights it
// needs. An action not named is served to nobody.
using DireitosTelaWeb = QList<QPair<QString, DireitosWeb>>;

// One screen request on its way through the dispatch.
struct TRequisicaoWeb {
    TItensWeb Itens;
    // The reply so far: the user check's page, which a screen either replaces
    // or puts its own page in front of.
    QString Resposta;
    // The session's user with the rights of its category (a copy: the user
    // list is not touched); nullptr for the login and the top frame.
    const TUsuario* Usuario = nullptr;
    // Without the right to every call, the user's own extension; else RamalNenhum.
    quint16 RamalForcado = RamalNenhum;
    const TModelosWeb* Modelos = nullptr;
    // The server's kept row counts; nullptr: count every time.
    TContagensWeb* Contagens = nullptr;
    // The server's kept pages of the call log; nullptr: read every time.
    TFatiasWeb* Fatias = nullptr;
};

// What the HTTP side knows of a request and gets back.
struct TEntradaWeb {
    QByteArray Corpo;
    QByteArray Token;       // the session cookie, empty when none
    QString Endereco;       // the client's address
};
struct TSaidaWeb {
    int Status = 200;       // 503: the password checks are all taken
    QString Pagina;
    QByteArray NovoToken;   // a session begun: set the cookie
    bool ApagaCookie = false;
};

// The web request handling: items, session, CSRF token, rights per screen and
// the dispatch on TELA. Runs on the main thread.
class TDespachoWeb {
public:
    using Tela = std::function<void(TRequisicaoWeb&)>;
    using Direitos = DireitosTelaWeb;

    TDespachoWeb(TSessoesWeb& Sessoes, TFreioLogin& Freio, TModelosWeb& Modelos);

    // A screen's handler by its TELA value, served only under the rights it
    // names. VekError for a screen with no name or no handler, one that names
    // no action or an action with no right, and a name registered already.
    void Registra(const QString& TelaNome, Direitos DireitosTela, Tela Handler);
    QStringList Telas() const;
    // Empty for a screen not registered or an action whose rights are not named.
    DireitosWeb DireitosDe(const QString& TelaNome, const QString& Acao) const;
    // Whether the user (its rights set) holds the rights the action of the screen names.
    bool Pode(const TUsuario& Usuario, const QString& TelaNome, const QString& Acao) const;
    // Whether the user check lets the user run the action: the rights, and
    // for a call listing limited to the user's own extension, an extension.
    // The menu offers what this allows.
    bool Permite(const TUsuario& Usuario, const QString& TelaNome, const QString& Acao) const;

    // The answer; a login's password is checked right here.
    TSaidaWeb Processa(const TEntradaWeb& Entrada);
    // The answer through Fim: at once, or for a login later, on this thread,
    // once Verificador has checked the password on a worker (Fim is dropped
    // when Contexto is gone by then).
    using Fim = std::function<void(TSaidaWeb)>;
    void Processa(const TEntradaWeb& Entrada, TVerificadorSenhasWeb& Verificador, QObject* Contexto, Fim Saida);

    static const QString MsgSessaoEncerrada;
    static const QString MsgCsrf;
    static const QString MsgOcupado;

private:
    // Checks the password, answering through fim; false when it cannot take
    // the check (fim is never called then).
    using Conferencia = std::function<bool(const QString& senha, const QString& hash, std::function<void(bool)> fim)>;
    void processa(const TEntradaWeb& e, const Conferencia& confere, Fim saida);
    // False when the login goes on through confere's answer.
    bool processaLogin(TRequisicaoWeb& r, const TEntradaWeb& e, const Conferencia& confere, const Fim& saida);
    // Conferido: the user as it stood when its password went to be checked.
    void concluiLogin(const TEntradaWeb& e, const QString& login, const QString& senha, const TUsuario& conferido,
                      bool ok, TSaidaWeb& s);
    // The session's user as it stands now, with its rights, while it is still
    // the one who logged on; empty once deleted (also by another station),
    // whoever took its code since, and then the session (token) ends and
    // sessao becomes nullptr. When the users cannot be read the request is
    // refused with the user check's text.
    std::optional<TUsuario> usuarioDe(const QByteArray& token, const TSessaoWeb*& sessao);
    // Usuario: the session's user (nullptr without a session).
    void processaTopo(TRequisicaoWeb& r, const TSessaoWeb* sessao, const TUsuario* usuario);
    // The user check: session, form token, rights; fills r.Usuario with
    // usuario, the session's user.
    void verificaSessao(TRequisicaoWeb& r, const QString& tela, const TSessaoWeb* sessao, TUsuario* usuario);

    TSessoesWeb& sessoes_;
    TFreioLogin& freio_;
    TModelosWeb& modelos_;
    TContagensWeb contagens_;
    TFatiasWeb fatias_;
    struct TelaRegistrada {
        Direitos DireitosTela;
        Tela Handler;
    };
    QHash<QString, TelaRegistrada> telas_;
};

// A posted integer; VekError naming the text when it is none.
int InteiroWeb(const QString& Texto);
