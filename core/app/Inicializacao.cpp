/*
 * Builds the program's start-up as an ordered list of steps and runs it behind the splash window,
 * each step's protection kind deciding what a thrown exception does. Adiciona and
 * AdicionaComMensagem wrap a void action into one that always answers true, while
 * AdicionaEssencial keeps the action's own answer. Executa runs the steps in order, checks
 * Encerrando before each step and after the last, records the steps that finished and counts the
 * steps it reached. ExecutaNoBanco later uses that count to run again the database part (NoBanco)
 * of only those steps. MontaInicializacao fills the list for one window and instance, adding a
 * subsystem's step only when Servicos() holds that subsystem's function.
 */
#include "Inicializacao.h"

#include "core/app/Instancia.h"
#include "core/app/Servicos.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/TabelaUsuarios.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QLoggingCategory>
#include <memory>

Q_LOGGING_CATEGORY(lcInicio, "vek.inicio")

const QString TInicializacao::MsgFalhaInicio = QStringLiteral("Erro ao iniciar recursos VEK\r\nErro: ");

// Because the wrapped action always returns true, only an exception can stop the run, and Tipo
// decides what that exception does; NoBanco is stored as given.
void TInicializacao::Adiciona(const QString& Nome, std::optional<QString> Splash, Protecao Tipo,
                              std::function<void()> Acao, std::function<void()> NoBanco)
{
    passos_.push_back({Nome, std::move(Splash), Tipo, {}, [a = std::move(Acao)] {
                           a();
                           return true;
                       }, std::move(NoBanco)});
}

// Only this kind can end the start-up by its answer: a false from Acao makes Executa return
// Encerrar. It has no NoBanco, so ExecutaNoBanco skips it.
void TInicializacao::AdicionaEssencial(const QString& Nome, std::optional<QString> Splash, std::function<bool()> Acao)
{
    passos_.push_back({Nome, std::move(Splash), Protecao::Essencial, {}, std::move(Acao)});
}

// Stores TextoFalha, which Executa shows when the action throws; there is no NoBanco.
void TInicializacao::AdicionaComMensagem(const QString& Nome, std::optional<QString> Splash, const QString& TextoFalha,
                                         std::function<void()> Acao)
{
    passos_.push_back({Nome, std::move(Splash), Protecao::Mensagem, TextoFalha, [a = std::move(Acao)] {
                           a();
                           return true;
                       }});
}

QStringList TInicializacao::Nomes() const
{
    QStringList nomes;
    for (const Passo& p : passos_)
        nomes << p.Nome;
    return nomes;
}

TInicializacao::Resultado TInicializacao::Executa()
{
    // Both are reset, so a second call starts from an empty record.
    concluidos_.clear();
    executados_ = 0;
    for (const Passo& p : passos_) {
        // Checked before every step, so no step begins once ending has been asked for.
        if (Encerrando && Encerrando())
            return Resultado::Encerrar;
        // Counted before the action runs, so a step that throws still counts as reached and its
        // NoBanco still runs in ExecutaNoBanco.
        ++executados_;
        if (p.Splash && MostraAcao)
            MostraAcao(*p.Splash);
        bool continua = true;
        try {
            continua = p.Acao();
            // Reached only when Acao returned without throwing, even if it returned false.
            concluidos_ << p.Nome;
        } catch (...) {
            const QString erro = exceptionMessage(std::current_exception());
            switch (p.Tipo) {
            case Protecao::Nenhuma:
                // Shows the message, then returns Interrompida at once, so the remaining steps
                // never run.
                Mensagens().error(MsgFalhaInicio + erro);
                return Resultado::Interrompida;
            case Protecao::Silenciosa:
                qCWarning(lcInicio) << "passo" << p.Nome << "falhou:" << erro;
                break;
            case Protecao::Mensagem:
                Mensagens().error(p.TextoFalha);
                break;
            case Protecao::Essencial:
                qCWarning(lcInicio) << "passo" << p.Nome << "falhou:" << erro;
                // An exception in an essential step ends the start-up as Encerrar, just as a false
                // answer does.
                continua = false;
                break;
            }
        }
        // Only an action added through AdicionaEssencial can return false here, since the other
        // wrappers always return true.
        if (!continua)
            return Resultado::Encerrar;
    }
    // Catches an end that was asked for during the last step.
    if (Encerrando && Encerrando())
        return Resultado::Encerrar;
    return Resultado::Concluida;
}

void TInicializacao::ExecutaNoBanco()
{
    // Limited to the steps Executa reached. For example, if the run stopped at the third of ten
    // steps, executados_ is 3 and only the first three NoBanco calls run, in order.
    for (size_t i = 0; i < executados_ && i < passos_.size(); ++i) {
        const Passo& p = passos_[i];
        if (!p.NoBanco)
            continue;
        try {
            p.NoBanco();
        } catch (...) {
            qCWarning(lcInicio) << "passo" << p.Nome << "falhou no banco aberto:"
                                << exceptionMessage(std::current_exception());
        }
    }
}

namespace {

// A guarded step of a subsystem, present only when that subsystem filled it.
// NoBanco: what of it is done again on a database opened later (the step
// itself when it is all database work).
void protegido(TInicializacao& ini, const QString& splash, const std::function<void()>& acao,
               std::function<void()> NoBanco = {})
{
    // The splash text also serves as the step's name. An empty acao adds no step at all, so the
    // list holds only the subsystems that are present.
    if (acao)
        ini.Adiciona(splash, splash, TInicializacao::Protecao::Silenciosa, acao, std::move(NoBanco));
}

} // namespace

// The lambdas keep references to Janela and Instancia, so both must outlive every later call to
// Executa and ExecutaNoBanco.
void MontaInicializacao(TInicializacao& Ini, TJanelaInicio& Janela, const TInstancia& Instancia)
{
    using P = TInicializacao::Protecao;
    TServicos& s = Servicos();
    Ini.MostraAcao = [&Janela](const QString& texto) { Janela.MostraAcaoSplash(texto); };
    Ini.Encerrando = [&Janela] { return Janela.Encerrando(); };

    Ini.Adiciona(QStringLiteral("splash"), std::nullopt, P::Nenhuma, [&Janela] { Janela.MostraSplash(); });
    Ini.Adiciona(QStringLiteral("componentes"), QStringLiteral("componentes"), P::Nenhuma, [&Janela, &Instancia] {
        Janela.PosicionaJanela();
        Janela.DefineTitulo(QStringLiteral("VEK - NORLIT") + Instancia.SufixoTitulo());
        Janela.VisibilidadeInicial();
    });
    Ini.Adiciona(QStringLiteral("configuracoes"), std::nullopt, P::Nenhuma, [&Janela] {
        // Creates the global Vek, which every later step dereferences, so this step must come
        // before them.
        Janela.CriaVek();
        Vek->CarregaConfiguracoes();
        Vek->LeLinhaComando();
    });
    if (s.Programacao.IniciaProgramacaoPadrao) {
        Ini.Adiciona(QStringLiteral("arquivo pabx"), QStringLiteral("arquivo pabx"), P::Nenhuma,
                     [] { Servicos().Programacao.IniciaProgramacaoPadrao(); });
    }
    Ini.Adiciona(QStringLiteral("janela"), std::nullopt, P::Nenhuma, [&Janela] {
        Janela.CarregaLogo();
        CriaListaUsuarios();
        Janela.MostraDesconectado();
    });
    // The settings read in the step before set Vek->BaseDados. A false from IniciaBanco, or an
    // exception, ends the start-up as Encerrar.
    Ini.AdicionaEssencial(QStringLiteral("banco de dados"), std::nullopt, [&Janela] {
        // The database folder is known only once the settings are read.
        Janela.MostraAcaoSplash(QStringLiteral("banco de dados em ") + Vek->BaseDados);
        return Janela.IniciaBanco();
    });

    // Each step's database work (its tables, what it loads from them) is
    // done again on a database that opens only after the start.
    protegido(Ini, QStringLiteral("ponto"), s.Registros.IniciaPonto, s.Registros.IniciaPonto);
    // The same call is used as the step and as its NoBanco, with the window's progress window
    // passed to IniciaUsuarios.
    const auto usuarios = [&Janela] { IniciaUsuarios(Janela.ProgressoUsuarios()); };
    Ini.Adiciona(QStringLiteral("usuarios"), QStringLiteral("usuarios"), P::Silenciosa, usuarios, usuarios);
    protegido(Ini, QStringLiteral("eventos"), s.Registros.IniciaEventos, s.Registros.AtualizaTabelaEventos);
    protegido(Ini, QStringLiteral("relatorios"), s.Tarifacao.CarregaRelatoriosDLL, s.Tarifacao.AtualizaChavesRelatorios);
    protegido(Ini, QStringLiteral("acionametos"), s.Registros.IniciaAcionamentos, s.Registros.IniciaAcionamentos);
    protegido(Ini, QStringLiteral("contatos"), s.Registros.IniciaContatos, s.Registros.IniciaContatos);
    // Added as Nenhuma, so an exception here interrupts the whole start-up, unlike the guarded
    // steps around it.
    if (s.Registros.VerificaCampoAssunto)
        Ini.Adiciona(QStringLiteral("campo assunto"), std::nullopt, P::Nenhuma, s.Registros.VerificaCampoAssunto,
                     s.Registros.VerificaCampoAssunto);
    protegido(Ini, QStringLiteral("servidor web"), s.Web.IniciaServidorWeb);
    protegido(Ini, QStringLiteral("kiv"), s.Mensagens.CarregaConfiguracoes);
    protegido(Ini, QStringLiteral("terminal"), s.Terminal.IniciaTerminal);
    protegido(Ini, QStringLiteral("chamadas"), s.Terminal.CriaListaChamadas, s.Terminal.AtualizaTabelasChamadas);
    protegido(Ini, QStringLiteral("ligações"), s.Terminal.IniciaLigacoes);
    if (s.Terminal.AtualizaTerminal)
        Ini.Adiciona(QStringLiteral("atualiza terminal"), std::nullopt, P::Nenhuma, s.Terminal.AtualizaTerminal);
    protegido(Ini, QStringLiteral("tarifação"), s.Tarifacao.IniciaTarifacao, s.Tarifacao.IniciaTarifacaoNoBanco);
    protegido(Ini, QStringLiteral("controles"), s.Tarifacao.IniciaControles, s.Tarifacao.IniciaControles);
    protegido(Ini, QStringLiteral("recados"), s.Registros.IniciaRecados, s.Registros.IniciaRecados);

    Ini.Adiciona(QStringLiteral("verificando atualizações"), QStringLiteral("verificando atualizações"), P::Nenhuma,
                 [&Janela] { Janela.CriaAtualizacoes(Vek->VerificarAtualizacoes); });
    // Does nothing. Its splash is present but empty, so MostraAcao still runs with an empty text.
    Ini.Adiciona(QStringLiteral("vazio"), QString(), P::Nenhuma, [] {});
    // Checks for ContaChamadas at each call, so the step and its NoBanco do nothing when the
    // terminal service does not provide it.
    const auto contaChamadas = [] {
        if (Servicos().Terminal.ContaChamadas)
            Servicos().Terminal.ContaChamadas();
    };
    Ini.Adiciona(QStringLiteral("quantidade chamadas"), QStringLiteral("quantidade chamadas"), P::Nenhuma,
                 [&Janela, contaChamadas] {
                     Janela.MontaMenuRelatorios();
                     contaChamadas();
                 },
                 contaChamadas);
    if (s.Programacao.ConverteBase) {
        // The program's version while a conversion the closed database held
        // back is still due.
        auto pendente = std::make_shared<QString>();
        // pendente is shared by both lambdas and outlives this function, so NoBanco sees what the
        // step stored. For example, with a stored version "2" and Vek->Versao "3", a failed
        // conversion leaves pendente "3" and Versao "2". Later, ConverteBase("2") succeeding in
        // NoBanco sets Versao back to "3" and clears pendente.
        Ini.Adiciona(QStringLiteral("versao"), std::nullopt, P::Nenhuma, [&Janela, pendente] {
            const QString anterior = Vek->LeVersao();
            if (anterior == Vek->Versao)
                return;
            Janela.MostraAcaoSplash(QStringLiteral("conversão de versão"));
            // A failed conversion is tried again at the next start, or once
            // the database opens.
            if (!Servicos().Programacao.ConverteBase(anterior)) {
                *pendente = Vek->Versao;
                Vek->Versao = anterior;
            }
        }, [pendente] {
            // An empty pendente means no conversion was held back.
            if (pendente->isEmpty() || !Servicos().Programacao.ConverteBase(Vek->Versao))
                return;
            Vek->Versao = *pendente;
            pendente->clear();
        });
    }
    Ini.Adiciona(QStringLiteral("alteracoes"), std::nullopt, P::Nenhuma, [&Janela] {
        if (Vek->MostrarAlteracoes)
            Janela.MostraAlteracoesInicio();
        Vek->SalvaConfiguracoes();
        // The new UltimoArquivo is what the "arquivo pabx local" step that follows opens.
        if (!Vek->ArquivoLinhaComando.isEmpty()) {
            Vek->ArquivoPabx = Vek->ArquivoLinhaComando;
            // The file the user started the program with is the one opened.
            Vek->UltimoArquivo = Vek->ArquivoLinhaComando;
        }
    });
    if (s.Programacao.AbreLocal) {
        Ini.Adiciona(QStringLiteral("arquivo pabx local"), QStringLiteral("arquivo pabx local"), P::Nenhuma, [] {
            if (!Vek->UltimoArquivo.isEmpty())
                Servicos().Programacao.AbreLocal(Vek->UltimoArquivo);
        });
    }
    Ini.Adiciona(QStringLiteral("estado arquivo"), std::nullopt, P::Nenhuma, [] {
        // Set after any file was opened, so the file that was just loaded counts as unchanged and
        // not new.
        Vek->Alterado = false;
        Vek->ArquivoNovo = false;
        if (Servicos().Programacao.DefinePassosRecebimento)
            Servicos().Programacao.DefinePassosRecebimento();
    });
    if (s.Terminal.CriaCFTV) {
        // A failure shows "Erro ao abrir CFTV", and the start-up goes on.
        Ini.AdicionaComMensagem(QStringLiteral("CFTV"), QStringLiteral("CFTV"), QStringLiteral("Erro ao abrir CFTV"),
                                s.Terminal.CriaCFTV);
    }
    // The splash closes only after the login request; the NoBanco part asks for the login again.
    Ini.Adiciona(QStringLiteral("login"), QStringLiteral("login"), P::Nenhuma, [&Janela] {
        Janela.ConfiguraMenusAcesso();
        Janela.SolicitaLogin();
        Janela.FechaSplash();
    }, [&Janela] { Janela.SolicitaLogin(); });
    Ini.Adiciona(QStringLiteral("bandeja"), std::nullopt, P::Nenhuma, [&Janela, &Instancia] {
        Janela.MostraIconeBandeja(Instancia.DicaBandeja(), Instancia.IconeBandeja());
    });
    if (s.Programacao.VerificaEnvioInterrompido)
        Ini.Adiciona(QStringLiteral("envio interrompido"), std::nullopt, P::Nenhuma,
                     [] { Servicos().Programacao.VerificaEnvioInterrompido(); });
}
