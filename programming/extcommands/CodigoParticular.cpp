/*
 * Keeps the private access codes: users whose password is not 0xFFFF, each with a two-digit code
 * and a name, held in the working copy C.Edicao. EfeProgCodigoParticular queues the code-115
 * packets from that copy. TEdicaoCodigoParticular loads the copy into its own row table in Inicia
 * and edits only that table through a row and column cursor. Realiza then writes the table back
 * into the copy and queues the packets. The free functions build the editor grid and set an
 * extension's user binding, queuing its packet when the binding changes.
 */
#include "programming/extcommands/CodigoParticular.h"

#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/extcommands/ProgsRamal.h"

#include <algorithm>

void EfeProgCodigoParticular(TContextoComandos& C, quint8 Web)
{
    // Only codes in use are re-sent after this erase, so the erase is what removes codes that were
    // freed in the table.
    Comandos::Efetua(QStringLiteral("Erro ao efetuar programação de código particular.\r\nErro: "), [&] {
        C.Armazena(115, QStringLiteral("2"), QStringLiteral("Código particular foi Apagado"), Web);
        for (int i = 0; i < Pabx::UsuariosUsados; ++i) {
            const TRUsuarioPabx& u = C.Edicao.Usuarios[i];
            if (u.fwSenha == 0xFFFF)
                continue;
            // The payload is "1", the two-digit code and the zero-padded four-digit password; code
            // 7 with password 42 gives "1070042".
            C.Armazena(115, QStringLiteral("1") + Comandos::D2(u.fbCodigo) + QString::asprintf("%04d", u.fwSenha),
                       QStringLiteral("Código particular foi alterado para: ") + u.fsNome.texto() +
                           QStringLiteral(" - ") + Comandos::D2(u.fbCodigo),
                       Web);
        }
        // With the web flag, the live record gets the whole user table, including unused entries,
        // so it mirrors the working copy.
        if (Web)
            C.Vivo().Usuarios = C.Edicao.Usuarios;
    });
}

void TEdicaoCodigoParticular::Inicia(const TRProgramacoes& Edicao)
{
    // Every row is reset first, so a row of an unused user starts free (Senha -1) with Codigo
    // equal to its row index.
    for (int i = 0; i < Entradas; ++i) {
        entradas_[i] = Entrada{};
        entradas_[i].Codigo = quint8(i);
        const TRUsuarioPabx& u = Edicao.Usuarios[i];
        if (u.fwSenha != 0xFFFF) {
            entradas_[i].Senha = u.fwSenha;
            entradas_[i].NomeGuardado = u.fsNome.texto();
            // Nome is cut to the 14-character box while NomeGuardado keeps the full stored name;
            // Realiza compares the two to decide which one to write back.
            entradas_[i].Nome = entradas_[i].NomeGuardado.left(14);
            entradas_[i].Codigo = u.fbCodigo;
        }
    }
    linha_ = 0;
    coluna_ = ColunaNome;
}

QString TEdicaoCodigoParticular::Texto(int Linha, int Coluna) const
{
    if (Linha < 0 || Linha >= Entradas)
        return {};
    const Entrada& e = entradas_[size_t(Linha)];
    switch (Coluna) {
    case ColunaCodigo: return Comandos::D2(Linha);
    case ColunaNome: return e.Nome;
    // A password is never shown: a set one appears as four asterisks, a free one (Senha < 0) as an
    // empty cell.
    default: return e.Senha < 0 ? QString() : QStringLiteral("****");
    }
}

void TEdicaoCodigoParticular::Seleciona(int Linha, int Coluna)
{
    // Both coordinates are clamped, so a selection outside the grid lands on the nearest valid
    // cell.
    linha_ = std::clamp(Linha, 0, Entradas - 1);
    coluna_ = std::clamp(Coluna, int(ColunaCodigo), int(ColunaSenha));
}

bool TEdicaoCodigoParticular::Adiciona(const QString& Texto, bool& LimpaTexto)
{
    LimpaTexto = false;
    // An empty text changes nothing and leaves the cursor where it is.
    if (Texto.isEmpty())
        return false;
    switch (coluna_) {
    case ColunaCodigo:
        Mensagens().warn(QStringLiteral("Código não pode ser alterado!"));
        coluna_ = ColunaNome;
        LimpaTexto = true;
        return true;
    case ColunaNome:
        if (!AlteraNome(linha_, Texto))
            return false;
        coluna_ = ColunaSenha;
        LimpaTexto = true;
        return true;
    default:
        if (!AlteraSenha(linha_, Texto))
            return false;
        // After a password the cursor moves to the next row's name; on the last row it stays on
        // that row.
        linha_ = linha_ + 1 < Entradas ? linha_ + 1 : linha_;
        coluna_ = ColunaNome;
        LimpaTexto = true;
        return true;
    }
}

bool TEdicaoCodigoParticular::AlteraNome(int Linha, const QString& Nome)
{
    if (Linha < 0 || Linha >= Entradas || Nome.isEmpty())
        return false;
    for (const Entrada& e : entradas_)
        if (e.Nome == Nome) {
            Mensagens().warn(QStringLiteral("Esse nome já existe!"));
            return false;
        }
    // A name set through the dialog clears NomeGuardado, so Realiza writes this name rather than a
    // longer stored one.
    entradas_[Linha].Nome = Nome.left(14);
    entradas_[Linha].NomeGuardado.clear();
    return true;
}

bool TEdicaoCodigoParticular::AlteraSenha(int Linha, const QString& Senha)
{
    if (Linha < 0 || Linha >= Entradas || Senha.isEmpty())
        return false;
    bool ok = false;
    const int valor = Senha.toInt(&ok);
    // The text must have four characters that toInt accepts with a non-negative result: "0042"
    // passes and is stored as 42, while "12a4" and "-123" are refused.
    if (Senha.size() != 4 || !ok || valor < 0) {
        Mensagens().warn(QStringLiteral("São necessários 4 digitos!"));
        return false;
    }
    Entrada& e = entradas_[Linha];
    // A password on a nameless row also names it, so row 5 becomes "Nome05".
    if (e.Nome.isEmpty())
        e.Nome = QStringLiteral("Nome") + Comandos::D2(Linha);
    e.Senha = valor;
    return true;
}

void TEdicaoCodigoParticular::ApagaLinha(int Linha)
{
    if (Linha < 0 || Linha >= Entradas)
        return;
    entradas_[Linha].Nome.clear();
    entradas_[Linha].NomeGuardado.clear();
    // Senha -1 marks the row free; Realiza writes it as 0xFFFF.
    entradas_[Linha].Senha = -1;
}

bool TEdicaoCodigoParticular::Realiza(TContextoComandos& C)
{
    return guard(QStringLiteral("Erro ao realizar programação de código particular.\r\nErro: "), [&] {
        for (int i = 0; i < Entradas; ++i) {
            TRUsuarioPabx& u = C.Edicao.Usuarios[i];
            // A free row is written as password 0xFFFF, the value the other functions here skip as
            // unused; fbCodigo is set to the row index.
            u.fwSenha = entradas_[i].Senha < 0 ? 0xFFFF : quint16(entradas_[i].Senha);
            u.fbCodigo = quint8(i);
            const Entrada& e = entradas_[i];
            // A stored long name is kept only while the shown name is still its first 14
            // characters: "Recepção Principal Norte", shown as "Recepção Princ", is written back
            // whole unless it was edited.
            const bool inalterado = !e.NomeGuardado.isEmpty() && e.NomeGuardado.left(14) == e.Nome;
            u.fsNome = inalterado ? e.NomeGuardado : e.Nome;
        }
        // Packets are queued with web flag 0 only after every row is written; guard turns an
        // exception into its message and a false result.
        EfeProgCodigoParticular(C, 0);
    });
}

QList<QStringList> GradeCodigoParticular(TRProgramacoes& Edicao)
{
    QList<QStringList> linhas;
    for (int r = 0; r < Pabx::UsuariosUsados; ++r) {
        TRUsuarioPabx& u = Edicao.Usuarios[r];
        // Free codes still get a row that holds only their code, so the grid has one row per user.
        if (u.fwSenha == 0xFFFF) {
            linhas << QStringList{Comandos::D2(r), QString(), QString()};
            continue;
        }
        // The default name goes into the working copy itself, not only into the grid, which is why
        // Edicao is not const.
        if (u.fsNome.isEmpty())
            u.fsNome = QStringLiteral("Nome") + Comandos::D2(r);
        linhas << QStringList{Comandos::D2(r), u.fsNome.texto(), QStringLiteral("****")};
    }
    return linhas;
}

bool AlteraCodigoUsuarioRamal(TContextoComandos& C, quint16 Ramal, const QString& Texto)
{
    bool aceito = false;
    guard(QStringLiteral("Erro ao programar multiusuário p/ ramal.\r\nErro: "), [&] {
        // An invalid extension throws inside guard, so the caller sees a message and false.
        if (Ramal >= Pabx::Ramais)
            throw VekError(QStringLiteral("Ramal inválido: %1.").arg(Ramal));
        TRRamal& r = C.Edicao.Ramais[Ramal];
        // An empty text unbinds the extension (255); a packet is queued only if it was bound, so
        // clearing it twice sends nothing.
        if (Texto.isEmpty()) {
            if (r.fbCodUsuario != 255) {
                r.fbCodUsuario = 255;
                EfeProgRamalUsuario(C, Ramal, 0);
            }
            aceito = true;
            return;
        }
        bool ok = false;
        const int codigo = Texto.toInt(&ok);
        // Non-numeric text, or a code outside 0 to UsuariosUsados-1, throws and is reported
        // through guard.
        if (!ok || codigo < 0 || codigo >= Pabx::UsuariosUsados)
            throw VekError(QStringLiteral("Código de usuário inválido: %1.").arg(Texto));
        // Entering the current code again is accepted without a packet.
        if (codigo == r.fbCodUsuario) {
            aceito = true;
            return;
        }
        // The clash check covers the first fwNumRamais extensions, capped at Pabx::Ramais.
        const int n = std::min<int>(C.Edicao.fwNumRamais, Pabx::Ramais);
        for (int i = 0; i < n; ++i)
            if (C.Edicao.Ramais[i].fbCodUsuario == codigo) {
                Mensagens().warn(QStringLiteral("Esse código já está relacionaco com um ramal!"));
                // On a clash the extension is left unchanged and aceito stays false.
                return;
            }
        r.fbCodUsuario = quint8(codigo);
        EfeProgRamalUsuario(C, Ramal, 0);
        aceito = true;
    });
    return aceito;
}

void AlteraMultiUsuarioRamal(TContextoComandos& C, quint16 Ramal, bool Multi)
{
    // An out-of-range extension is ignored without a message, unlike AlteraCodigoUsuarioRamal,
    // which throws and reports it.
    if (Ramal >= Pabx::Ramais)
        return;
    // Both 254 and 255 replace any single user code that was bound before.
    C.Edicao.Ramais[Ramal].fbCodUsuario = Multi ? 254 : 255;
    EfeProgRamalMultiUsuario(C, Ramal, 0);
}
