/*
 * Moves the programming between the live record and the working copy, asking the user where
 * changes could be lost. The desktop list is the measure of pending changes: Cancelar, PodeFechar
 * and PassoTimer read its count, and Mostra, Cancelar and Fecha empty it. Ok and the Yes answer of
 * PodeFechar copy the working copy back. SalvaSubRotas turns an extension's sub-route text into
 * its per-trunk flags.
 */
#include "programming/commands/EdicaoProgramacoes.h"

#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "pbx/GuardaRelogioPabx.h"
#include "pbx/ModeloPabx.h"

#include <algorithm>
#include <vector>

void TEdicaoProgramacoes::Carrega()
{
    Programacoes = pabx_.Programacoes;
}

void TEdicaoProgramacoes::Mostra()
{
    // Loading comes first, so the cleared range flags are those of the fresh copy.
    Carrega();
    Programacoes.foProgramandoFaixa = 0;
    Programacoes.foMostrandoFaixa = 0;
    fila_.LimpaDesktop();
}

void TEdicaoProgramacoes::Ok()
{
    // The PBX's clock may have been set or read since the copy was made.
    const TGuardaRelogioPabx relogio(pabx_.Programacoes);
    pabx_.Programacoes = Programacoes;
}

bool TEdicaoProgramacoes::Cancelar()
{
    // With nothing pending there is no question and nothing is reloaded.
    if (fila_.QuantidadeDesktop() == 0) {
        Mensagens().inform(QStringLiteral("Não foi realizada nenhuma Programação!"));
        return false;
    }
    // Anything but Yes keeps the changes, and the default button is No.
    if (Mensagens().askDefault(QStringLiteral("Deseja desfazer todas programações realizadas?"), MsgKind::Confirmation,
                               MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::No) != MsgButton::Yes)
        return false;
    Carrega();
    fila_.LimpaDesktop();
    return true;
}

bool TEdicaoProgramacoes::PodeFechar(bool RfidPendente, bool& Alterado, const QString& Pergunta)
{
    // r starts as No, so with nothing pending and no RFID update the copy is reloaded and the
    // window may close.
    MsgButton r = MsgButton::No;
    if (fila_.QuantidadeDesktop() != 0 || RfidPendente)
        r = Mensagens().ask(Pergunta, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel);
    if (r == MsgButton::Cancel)
        return false;
    if (r == MsgButton::Yes) {
        Ok();
        Alterado = true;
    } else {
        // What was not kept goes: the numbers everybody reads from the
        // working copy (the terminal's among them) are the live ones again.
        Carrega();
    }
    return true;
}

void TEdicaoProgramacoes::Fecha()
{
    fila_.LimpaDesktop();
}

bool TEdicaoProgramacoes::PodeEnviar(quint8 EstadoLink) const
{
    // Any nonzero link state counts as connected.
    if (EstadoLink != 0)
        return true;
    Mensagens().inform(QStringLiteral("É necessário conectar-se ao Pabx antes de enviar as programações!"));
    return false;
}

TEdicaoProgramacoes::TPassoTimer TEdicaoProgramacoes::PassoTimer(bool& ProgramacaoRecebida) const
{
    TPassoTimer p;
    p.Atualiza = ProgramacaoRecebida;
    // The flag is consumed here, so each received dump refills the pages once.
    ProgramacaoRecebida = false;
    p.Pendentes = fila_.QuantidadeDesktop() > 0;
    return p;
}

bool TEdicaoProgramacoes::FirmwareComSDCard(const QString& VersaoSoftware)
{
    return VersaoParaInteiro(VersaoSoftware) >= 300;
}

TEdicaoProgramacoes::FamiliaModelo TEdicaoProgramacoes::Familia(quint8 Modelo)
{
    // For example, 0x22 gives Serie20, 0x24 gives SemTroncos and 0x30 gives Outros.
    if (Modelo >= 0x10 && Modelo <= 0x17)
        return FamiliaModelo::Antigos;
    if ((Modelo >= 0x20 && Modelo <= 0x23) || Modelo == 0x25)
        return FamiliaModelo::Serie20;
    if (Modelo == 0x24 || Modelo == 0x26)
        return FamiliaModelo::SemTroncos;
    return FamiliaModelo::Outros;
}

bool TEdicaoProgramacoes::SemVideoEAcessorios(quint8 Modelo)
{
    return Modelo == 0x10 || Modelo == 0x20 || Modelo == 0x25;
}

bool SalvaSubRotas(TRProgramacoes& Edicao, quint8 NumMaxTroncos, QString& Texto, quint16 Ramal)
{
    // Without trunks the flags stay as they are and the text is emptied.
    if (Edicao.fbNumTroncos == 0) {
        Texto.clear();
        return false;
    }
    // An extension outside the table answers false and keeps the text.
    if (Ramal >= Pabx::Ramais)
        return false;
    bool ok = false;
    guard(QStringLiteral("Erro ao salvar subrotas.\r\nErro: "), [&] {
        if (Texto.isEmpty())
            Texto = QStringLiteral("01,");
        // Each entry takes three characters, "NN,": "01,03," gives 2 entries, while "01,03" gives
        // 1, since 5/3 is 1.
        const int quantos = std::min<int>(Texto.size() / 3, NumMaxTroncos);
        std::vector<int> lidos;
        for (int k = 0; k < quantos; ++k) {
            bool numero = false;
            const int t = Texto.mid(3 * k, 2).toInt(&numero);
            // An unreadable number such as "ab" throws before any flag is written, so the
            // extension keeps its flags.
            if (!numero)
                throw VekError(QStringLiteral("'%1' não é um número válido").arg(Texto.mid(3 * k, 2)));
            lidos.push_back(t);
        }
        TRRamal& r = Edicao.Ramais[Ramal];
        const int troncos = std::min<int>(Edicao.fbNumTroncos, Pabx::Troncos);
        for (int t = 0; t < troncos; ++t)
            r.fbTroncos[t] = std::find(lidos.begin(), lidos.end(), t + 1) != lidos.end() ? 1 : 0;
        ok = true;
    });
    // This is true only when the whole body ran.
    return ok;
}
