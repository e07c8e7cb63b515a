/*
 * Runs the main window's file commands against the programming services and the shared Vek state.
 * Each command first checks that all the services exist. Novo and Abrir then settle unsaved
 * changes through VerificaAlteracoes. Salvar hands a programming that was never named to
 * SalvarComo. The paths that choose a file end with SalvaConfiguracoes.
 */
#include "ComandosArquivo.h"

#include "core/app/Servicos.h"
#include "core/state/Vek.h"
#include "platform/Messages.h"

const QString TComandosArquivo::PerguntaAlteracoes =
    QStringLiteral("Existem alterações não salvas. Você deseja salvá-las?");
const QString TComandosArquivo::PerguntaArquivoPadrao = QStringLiteral(
    "Deseja que o arquivo salvo seja o arquivo de configurações padrão?\r\nO arquivo será automaticamente aberto na "
    "inicialização.");
const QString TComandosArquivo::ArquivoNovoPadrao = QStringLiteral("pabx.pax");

bool TComandosArquivo::Disponivel()
{
    // The check needs all four services; if any one is unset, every command returns false before
    // touching Vek.
    const TServicosProgramacao& p = Servicos().Programacao;
    return p.AbreLocal && p.SalvaLocal && p.SalvaRede && p.NovaProgramacao;
}

QString TComandosArquivo::NomeComExtensao(const QString& Nome)
{
    return Nome.contains(QStringLiteral(".pax")) ? Nome : Nome + QStringLiteral(".pax");
}

bool TComandosArquivo::VerificaAlteracoes()
{
    if (!Vek->Alterado)
        return true;
    // Cancel, or closing the question any other way, reaches the default case and stops the
    // command.
    switch (Mensagens().ask(PerguntaAlteracoes, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel)) {
    case MsgButton::Yes:
        // Yes goes on only when the save wrote its files; a save that fails or is cancelled stops
        // Novo and Abrir.
        return Salvar();
    case MsgButton::No:
        return true;
    default:
        return false;
    }
}

bool TComandosArquivo::Novo()
{
    if (!Disponivel() || !VerificaAlteracoes())
        return false;
    Servicos().Programacao.NovaProgramacao();
    Vek->UltimoArquivo = ArquivoNovoPadrao;
    Vek->ArquivoNovo = true;
    // The file chosen is a setting: it reaches the file now, not at the exit.
    Vek->SalvaConfiguracoes();
    return true;
}

bool TComandosArquivo::Abrir()
{
    if (!Disponivel() || !VerificaAlteracoes())
        return false;
    QString arquivo;
    // A missing dialog hook stops the command the same way a cancelled dialog does.
    if (!EscolheArquivoAbrir || !EscolheArquivoAbrir(arquivo))
        return false;
    // The name is stored as the last file even when AbreLocal fails.
    Vek->UltimoArquivo = arquivo;
    const bool aberto = Servicos().Programacao.AbreLocal(arquivo);
    Vek->SalvaConfiguracoes();
    return aberto;
}

bool TComandosArquivo::Salvar()
{
    if (!Disponivel())
        return false;
    // After Novo the name is only the pabx.pax placeholder, so the user must choose a file first.
    if (Vek->ArquivoNovo || Vek->UltimoArquivo.isEmpty())
        return SalvarComo();
    const TServicosProgramacao& p = Servicos().Programacao;
    // The network copy is written only after the local one succeeds; either failure leaves
    // Alterado set.
    if (!p.SalvaLocal(Vek->UltimoArquivo) || !p.SalvaRede())
        return false;
    Vek->Alterado = false;
    Vek->ArquivoNovo = false;
    return true;
}

bool TComandosArquivo::SalvarComo()
{
    if (!Disponivel())
        return false;
    QString arquivo;
    if (!EscolheArquivoSalvar || !EscolheArquivoSalvar(arquivo) || arquivo.isEmpty())
        return false;
    Vek->UltimoArquivo = NomeComExtensao(arquivo);
    const TServicosProgramacao& p = Servicos().Programacao;
    const bool salvo = p.SalvaLocal(Vek->UltimoArquivo);
    if (salvo) {
        Vek->Alterado = false;
        Vek->ArquivoNovo = false;
    }
    if (Mensagens().ask(PerguntaArquivoPadrao, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No) == MsgButton::Yes) {
        Vek->ArquivoPabx = Vek->UltimoArquivo;
        // The shared copy never gets ahead of the local file.
        if (salvo)
            p.SalvaRede();
    }
    Vek->SalvaConfiguracoes();
    return salvo;
}
