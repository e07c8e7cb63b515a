/*
 * Maps each user category to default permission flags and answers permission checks for a given
 * user or the desktop's UsuarioAtual. Each category table holds, per right, a four-character
 * string of '0' and '1' indexed by action. DefinePermissoes copies those flags into the user's
 * Permissoes array, and VerificaPermissao reads only that array, so a category change takes effect
 * only after DefinePermissoes runs again. Failures inside the checks reach the caller through
 * relanca with a leading context text. NegaAcao looks at the state of ListaUsuarios to choose its
 * refusal text.
 */
#include "core/users/Permissoes.h"

#include "core/users/ListaUsuarios.h"
#include "platform/ErrorGuard.h"
#include "platform/VekError.h"

namespace {

// Flags 0-3 of each right for categories 2, 3 and 4 (1 holds all, the others none).
const char* const kSupervisor[NumDireitos] = {"1000", "1000", "1000", "1000", "1000", "1000", "1000",
                                              "1111", "1111", "1000", "1000", "1000", "1111", "0000"};
const char* const kOperador[NumDireitos] = {"0000", "0000", "0000", "1000", "1000", "1000", "1000",
                                            "1111", "1111", "0000", "1000", "1000", "0000", "0000"};
const char* const kConsulta[NumDireitos] = {"0000", "0000", "0000", "0000", "1111", "0000", "0000",
                                            "0000", "1111", "0000", "0000", "1111", "0000", "0000"};

// Runs f and returns its result; any exception f throws goes to rethrowWith with texto, so the
// caller sees this step's text before the cause.
template <class F>
auto relanca(const QString& texto, F&& f)
{
    try {
        return f();
    } catch (...) {
        rethrowWith(texto);
    }
}

} // namespace

bool PermissaoCategoria(quint8 Categoria, int Direito, int Acao)
{
    // Both indexes are checked before the tables are read, because right 14 or action 4 would read
    // past an array or one of its four-character strings.
    if (Direito < 0 || Direito >= NumDireitos || Acao < 0 || Acao >= NumAcoes) {
        return false;
    }
    // Example: category 3, right 3, action 0 reads kOperador[3] = "1000", position 0 is '1', so
    // the answer is true; action 1 reads '0' and gives false.
    switch (Categoria) {
    case 1:
        return true;
    case 2:
        return kSupervisor[Direito][Acao] == '1';
    case 3:
        return kOperador[Direito][Acao] == '1';
    case 4:
        return kConsulta[Direito][Acao] == '1';
    // Categories 0 and 5, and any other value, get no flag at all.
    default:
        return false;
    }
}

void DefinePermissoes(TUsuario* Usuario)
{
    relanca(QStringLiteral("Erro ao setar permissões usuario.\r\nErro: "), [&] {
        // With no user given and nobody logged on, the error raised here reaches the caller behind
        // this call's own text.
        TUsuario* u = Usuario ? Usuario : UsuarioAtual;
        if (!u) {
            throw VekError(QStringLiteral("Nenhum usuário."));
        }
        for (int d = 0; d < NumDireitos; ++d) {
            for (int a = 0; a < NumAcoes; ++a) {
                // Flags are stored as 1 or 0, which is the value VerificaPermissao compares with.
                u->Permissoes[d][a] = PermissaoCategoria(u->Categoria, d, a) ? 1 : 0;
            }
        }
    });
}

bool ExisteAdministrador()
{
    return relanca(QStringLiteral("Erro ao verificar se existe administrador.\r\nErro: "),
                   [] { return ListaUsuarios && ListaUsuarios->ExisteCategoriaAdministrador(); });
}

bool LivreSemLogon()
{
    // Open only until users who log on exist, so that a new installation can
    // create them; users not read may be any users.
    return !ListaUsuarios || (!ListaUsuarios->Desconhecida() && !ListaUsuarios->ExisteUsuarioLogon());
}

bool VerificaPermissao(quint8 Direito, quint8 Acao, const TUsuario* Usuario)
{
    return relanca(QStringLiteral("Erro ao verificar se usuario pode ação.\r\nErro: "), [&] {
        const TUsuario* u = Usuario ? Usuario : UsuarioAtual;
        if (!u) {
            // Nobody logged on goes to LivreSemLogon before the range check, so in that case
            // out-of-range arguments are not refused here.
            return LivreSemLogon();
        }
        // Both arguments are unsigned, so only the upper bounds need checking.
        if (Direito >= NumDireitos || Acao >= NumAcoes) {
            return false;
        }
        return u->Permissoes[Direito][Acao] == 1;
    });
}

bool VerificaPermissaoUsuarios(quint8 Acao)
{
    if (VerificaPermissao(DireitoUsuarios, Acao)) {
        return true;
    }
    // Reached only when the flags refuse; the default user is never let in this way.
    return relanca(QStringLiteral("Erro ao verificar se usuario pode ação.\r\nErro: "), [] {
        return UsuarioAtual && UsuarioAtual->Codigo != CodigoUsuarioPadrao && ListaUsuarios
               && !ListaUsuarios->ExisteAdministradorLogon();
    });
}

void NegaAcao()
{
    // Unreadable users are checked first, so their reason replaces either administrator message.
    if (ListaUsuarios && ListaUsuarios->Desconhecida()) {
        throw VekRecusa(MotivoUsuariosIlegiveis());
    }
    throw VekRecusa(ExisteAdministrador() ? MsgAcaoNegada : MsgSemAdministrador);
}
