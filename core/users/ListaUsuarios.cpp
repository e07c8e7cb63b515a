#include "core/users/ListaUsuarios.h"

#include "core/db/BancoDados.h"
#include "core/db/Esquema.h"
#include "core/db/LimiteEsperaBloqueio.h"
#include "core/db/ReconexaoBanco.h"
#include "core/db/XQuery.h"
#include "core/users/Login.h"
#include "core/users/Permissoes.h"
#include "core/users/Senha.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"

#include <QLocale>
#include <algorithm>
#include <QSet>
#include <climits>

TListaUsuarios* ListaUsuarios = nullptr;
TUsuario* UsuarioAtual = nullptr;

namespace {

[[noreturn]] void relanca(const QString& texto)
{
    rethrowWith(texto);
}

const QString ErroIlegiveis = MsgUsuariosIlegiveis + QStringLiteral("\r\nErro: ");

// The database's connection is closed (lost, or not opened again yet): the
// engine's words from the last attempt to open it, when there was one.
QString motivoBancoFechado()
{
    const QString& erro = ReconexaoBanco().UltimoErro();
    return ErroIlegiveis + MsgBancoFechado + (erro.isEmpty() ? QString() : QStringLiteral("\r\nErro: ") + erro);
}

[[noreturn]] void recusaBancoFechado()
{
    throw VekError(motivoBancoFechado());
}

// Shift numbers the time clock knows; none while its table does not exist.
QSet<int> turnosExistentes()
{
    QSet<int> turnos;
    if (!TabelaExiste(QStringLiteral("PONTOCONF"))) {
        return turnos;
    }
    TXQuery q(QStringLiteral("SELECT TURNO FROM PONTOCONF"));
    for (q.open(); !q.eof(); q.next()) {
        turnos.insert(q.field(0).asInteger());
    }
    return turnos;
}

// An old scrambled password (or a hash with weaker settings) is written again
// as a fresh hash once the password is known to be right. A failure leaves
// the old form for the next logon.
void atualizaHash(TUsuario* u, const QString& Senha)
{
    if (!SenhaPrecisaRecriptografar(u->SenhaCry) || !BancoAberto()) {
        return;
    }
    try {
        const QString hash = CriptografaSenha(Senha);
        const TLimiteEsperaBloqueio limite;
        TXQuery q(QStringLiteral("UPDATE USUARIOS SET SENHACRY = :senha WHERE CODIGO = :codigo"));
        q.bind("senha", hash).bind("codigo", u->Codigo);
        q.exec();
        u->SenhaCry = hash;
    } catch (...) {
    }
}

} // namespace

TUsuario* TListaUsuarios::AdicionaUsuario(std::unique_ptr<TUsuario> Usuario)
{
    usuarios_.push_back(std::move(Usuario));
    return usuarios_.back().get();
}

TUsuario* TListaUsuarios::PegaUsuario(int Indice) const
{
    if (Indice < 0 || Indice >= Count()) {
        throw VekError(QStringLiteral("Índice da lista fora dos limites (%1).").arg(Indice));
    }
    return usuarios_[size_t(Indice)].get();
}

TUsuario* TListaUsuarios::LocalizaCodigo(int Codigo) const
{
    for (const auto& u : usuarios_) {
        if (u->Codigo == Codigo) {
            return u.get();
        }
    }
    return nullptr;
}

TUsuario* TListaUsuarios::LocalizaLogin(const QString& Login) const
{
    const QString procurado = MaiusculaLogin(Login);
    for (const auto& u : usuarios_) {
        if (MaiusculaLogin(u->Login) == procurado) {
            return u.get();
        }
    }
    return nullptr;
}

TUsuario* TListaUsuarios::LocalizaRamal(int Ramal) const
{
    for (const auto& u : usuarios_) {
        if (u->Ramal == Ramal) {
            return u.get();
        }
    }
    return nullptr;
}

TUsuario* TListaUsuarios::LocalizaMesmo(int Codigo, const QString& Selo) const
{
    TUsuario* u = LocalizaCodigo(Codigo);
    return u && u->Selo == Selo ? u : nullptr;
}

std::optional<TUsuario> TListaUsuarios::Vigente(int Codigo, const QString& Selo) const
{
    std::optional<TUsuario> vigente;
    if (!doBanco_) {
        if (const TUsuario* u = LocalizaMesmo(Codigo, Selo)) {
            vigente = *u;
        }
    } else {
        // The list may hold a user deleted elsewhere meanwhile: only the
        // table answers.
        if (!BancoAberto()) {
            recusaBancoFechado();
        }
        try {
            // A web request waits on it: a table locked elsewhere refuses the
            // request rather than hold the program.
            const TLimiteEsperaBloqueio limite;
            TXQuery q(QStringLiteral("SELECT * FROM USUARIOS WHERE CODIGO = :codigo"));
            q.bind("codigo", Codigo);
            q.open();
            if (!q.eof()) {
                TUsuario u = LeUsuario(q);
                if (!Selo.isEmpty() && u.Selo == Selo) {
                    vigente = std::move(u);
                }
            }
        } catch (...) {
            relanca(ErroIlegiveis);
        }
    }
    if (vigente) {
        DefinePermissoes(&*vigente);
    }
    return vigente;
}

bool TListaUsuarios::ExisteUsuarioLogon() const
{
    for (const auto& u : usuarios_) {
        if (TipoLogon(u->Tipo)) {
            return true;
        }
    }
    return false;
}

bool TListaUsuarios::ExisteCategoriaAdministrador() const
{
    return std::any_of(usuarios_.cbegin(), usuarios_.cend(),
                       [](const auto& u) { return u->Categoria == CategoriaAdministrador; });
}

bool TListaUsuarios::ExisteAdministradorLogon() const
{
    return std::any_of(usuarios_.cbegin(), usuarios_.cend(),
                       [](const auto& u) { return u->Categoria == CategoriaAdministrador && TipoLogon(u->Tipo); });
}

int TListaUsuarios::NovoCodigoUsuario() const
{
    if (!VerificaBancoAberto()) {
        return 0;
    }
    try {
        // The table, not the loaded list, says which codes are taken: another
        // station may have added users since the last load.
        QSet<int> usados;
        TXQuery q(QStringLiteral("SELECT CODIGO FROM USUARIOS"));
        for (q.open(); !q.eof(); q.next()) {
            usados.insert(q.field(0).asInteger());
        }
        int n = int(usados.size());
        while (usados.contains(n)) {
            ++n;
        }
        return n;
    } catch (...) {
        relanca(QStringLiteral("Erro ao criar novo código usuário.\r\nErro: "));
    }
}

bool TListaUsuarios::EfetuaLogon(const QString& Login, const QString& Senha, const QString& Token)
{
    try {
        if (Login.isEmpty() || (Senha.isEmpty() && Token.isEmpty())) {
            return false;
        }
        TUsuario* u = LocalizaLogin(Login);
        if (!u || !TipoLogon(u->Tipo)) {
            return false;
        }
        // The password as the keys give it; a row stored with a symbol (pasted
        // before the windows kept passwords as typed) still takes it as it came.
        const QString digitada = SenhaComoDigitada(Senha);
        QString certa;
        if (!digitada.isEmpty() && ValidaSenha(digitada, u->SenhaCry)) {
            certa = digitada;
        } else if (digitada != Senha && ValidaSenha(Senha, u->SenhaCry)) {
            certa = Senha;
        }
        const bool porSenha = !certa.isEmpty();
        const bool porToken = !porSenha && !Token.isEmpty() && ConfereTokenAutoLogin(Token, u->HashAutoLogin);
        if (!porSenha && !porToken) {
            return false;
        }
        if (porSenha) {
            atualizaHash(u, certa);
        }
        UsuarioAtual = u;
        DefinePermissoes(u);
        return true;
    } catch (...) {
        relanca(QStringLiteral("Erro ao efetuar logon usuario.\r\nErro: "));
    }
}

bool TListaUsuarios::EfetuaLogin(const QString& Login, const QString& Senha)
{
    try {
        if (Login.isEmpty() || Senha.isEmpty()) {
            return false;
        }
        TUsuario* u = LocalizaLogin(Login);
        if (!u || !ValidaSenha(Senha, u->SenhaCry)) {
            return false;
        }
        atualizaHash(u, Senha);
        DefinePermissoes(u);
        return true;
    } catch (...) {
        relanca(QStringLiteral("Erro ao efetuar login usuario.\r\nErro: "));
    }
}

void CriaListaUsuarios()
{
    LiberaListaUsuarios();
    ListaUsuarios = new TListaUsuarios;
}

void LiberaListaUsuarios()
{
    UsuarioAtual = nullptr;
    delete ListaUsuarios;
    ListaUsuarios = nullptr;
}

void CarregaUsuarios()
{
    const int codigoAtual = UsuarioAtual ? UsuarioAtual->Codigo : -1;
    const QString seloAtual = UsuarioAtual ? UsuarioAtual->Selo : QString();
    if (!VerificaBancoAberto()) {
        return;
    }
    auto nova = std::make_unique<TListaUsuarios>();
    nova->doBanco_ = true;
    nova->lida_ = true;
    auto padrao = UsuarioAtual && UsuarioAtual->Codigo == CodigoUsuarioPadrao && UsuarioAtual->Selo.isEmpty()
                      ? std::make_unique<TUsuario>(*UsuarioAtual)
                      : nullptr;
    try {
        try {
            SelaUsuarios();
        } catch (const EsperaBloqueioEsgotada&) {
            // The table is locked elsewhere: the load would wait as long again.
            throw;
        } catch (...) {
            // Read-only, say: the rows are stamped for this load below.
        }
        const QSet<int> turnos = turnosExistentes();
        TXQuery q(QStringLiteral("SELECT * FROM USUARIOS ORDER BY CODIGO"));
        for (q.open(); !q.eof(); q.next()) {
            auto u = std::make_unique<TUsuario>(LeUsuario(q));
            if (!turnos.contains(u->Turno)) {
                u->Turno = 0;
            }
            if (u->Selo.isEmpty()) {
                u->Selo = NovoSeloUsuario();
            }
            nova->AdicionaUsuario(std::move(u));
        }
    } catch (...) {
        // The previous list stays: an empty list would open every right.
        relanca(QStringLiteral("Erro ao carregar tabela usuarios.\r\nErro: "));
    }
    delete ListaUsuarios;
    ListaUsuarios = nova.release();
    // Another station may have deleted the user and given the code to another.
    UsuarioAtual = ListaUsuarios->LocalizaMesmo(codigoAtual, seloAtual);
    // The standing user after a failed logon is no row: it stays until the next logon.
    if (!UsuarioAtual && padrao) {
        UsuarioAtual = ListaUsuarios->AdicionaUsuario(std::move(padrao));
    }
    // Every user carries its rights, so that a web session judged after a
    // reload keeps them.
    for (int i = 0; i < ListaUsuarios->Count(); ++i) {
        DefinePermissoes(ListaUsuarios->PegaUsuario(i));
    }
}

QString MotivoUsuariosIlegiveis()
{
    return BancoAberto() ? MsgUsuariosIlegiveis : motivoBancoFechado();
}

void RecarregaUsuarios()
{
    if (!ListaUsuarios || !ListaUsuarios->DoBanco()) {
        return;
    }
    if (!BancoAberto()) {
        recusaBancoFechado();
    }
    try {
        // A logon waits on it; the list loaded before stays when it fails.
        const TLimiteEsperaBloqueio limite;
        CarregaUsuarios();
    } catch (...) {
        relanca(ErroIlegiveis);
    }
}

void SelaUsuarios()
{
    QList<int> codigos;
    {
        TXQuery q(QStringLiteral("SELECT CODIGO FROM USUARIOS WHERE SELO IS NULL OR SELO = ''"));
        for (q.open(); !q.eof(); q.next()) {
            codigos.append(q.field(0).asInteger());
        }
    }
    TXQuery u(QStringLiteral("UPDATE USUARIOS SET SELO = :selo WHERE CODIGO = :codigo AND (SELO IS NULL OR SELO = '')"));
    for (const int codigo : std::as_const(codigos)) {
        u.bind("selo", NovoSeloUsuario()).bind("codigo", codigo);
        u.exec();
    }
}

TUsuario LeUsuario(const TXQuery& q)
{
    QSet<QString> colunas;
    for (int i = 0; i < q.fieldCount(); ++i) {
        colunas.insert(q.fieldName(i).toUpper());
    }
    const auto texto = [&](const char* nome) {
        return colunas.contains(QLatin1String(nome)) ? q.field(QLatin1String(nome)).asString() : QString();
    };
    const auto inteiro = [&](const char* nome, int nulo) {
        if (!colunas.contains(QLatin1String(nome))) {
            return nulo;
        }
        const TXField f = q.field(QLatin1String(nome));
        if (f.isNull()) {
            return nulo;
        }
        const qint64 v = f.asLargeInt();
        return v < INT_MIN || v > INT_MAX ? nulo : int(v);
    };
    TUsuario u;
    u.Codigo = inteiro("CODIGO", -1);
    u.Nome = texto("NOME");
    u.Login = texto("LOGIN").trimmed();
    // CHAR columns of older tables come back padded.
    u.SenhaCry = texto("SENHACRY").trimmed();
    const int ramal = inteiro("RAMAL", RamalNenhum);
    u.Ramal = ramal >= 0 && ramal <= 0xFFFF ? quint16(ramal) : RamalNenhum;
    u.Categoria = IntParaCategoria(inteiro("CATEGORIA", 0));
    u.Tipo = IntParaTipo(inteiro("TIPO", 0));
    u.Contato = colunas.contains(QStringLiteral("CONTATO")) && q.field(QStringLiteral("CONTATO")).asBoolean();
    u.CodigoContato = inteiro("USUARIO", 0);
    u.Turno = inteiro("TURNO", 0);
    u.HashAutoLogin = texto("TOKENAUTOLOGIN").trimmed();
    u.Selo = texto("SELO").trimmed();
    return u;
}

UsuariosScope::UsuariosScope()
    : lista_(ListaUsuarios)
    , atual_(UsuarioAtual)
{
    ListaUsuarios = new TListaUsuarios;
    UsuarioAtual = nullptr;
}

UsuariosScope::~UsuariosScope()
{
    delete ListaUsuarios;
    ListaUsuarios = lista_;
    UsuarioAtual = atual_;
}
