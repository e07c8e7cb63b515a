#include "Inicializacao.h"

#include "core/app/Instancia.h"
#include "core/app/Servicos.h"
#include "core/state/Vek.h"
#include "core/users/ListaUsuarios.h"
#include "core/users/TabelaUsuarios.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInicio, "vek.inicio")

const QString TInicializacao::MsgFalhaInicio = QStringLiteral("Erro ao iniciar recursos VEK\r\nErro: ");

void TInicializacao::Adiciona(const QString& Nome, std::optional<QString> Splash, Protecao Tipo,
                              std::function<void()> Acao)
{
    passos_.push_back({Nome, std::move(Splash), Tipo, {}, [a = std::move(Acao)] {
                           a();
                           return true;
                       }});
}

void TInicializacao::AdicionaEssencial(const QString& Nome, std::optional<QString> Splash, std::function<bool()> Acao)
{
    passos_.push_back({Nome, std::move(Splash), Protecao::Essencial, {}, std::move(Acao)});
}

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
    concluidos_.clear();
    for (const Passo& p : passos_) {
        if (Encerrando && Encerrando())
            return Resultado::Encerrar;
        if (p.Splash && MostraAcao)
            MostraAcao(*p.Splash);
        bool continua = true;
        try {
            continua = p.Acao();
            concluidos_ << p.Nome;
        } catch (...) {
            const QString erro = exceptionMessage(std::current_exception());
            switch (p.Tipo) {
            case Protecao::Nenhuma:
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
                continua = false;
                break;
            }
        }
        if (!continua)
            return Resultado::Encerrar;
    }
    if (Encerrando && Encerrando())
        return Resultado::Encerrar;
    return Resultado::Concluida;
}

namespace {

// A guarded step of a subsystem, present only when that subsystem filled it.
void protegido(TInicializacao& ini, const QString& splash, const std::function<void()>& acao)
{
    if (acao)
        ini.Adiciona(splash, splash, TInicializacao::Protecao::Silenciosa, acao);
}

} // namespace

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
    Ini.AdicionaEssencial(QStringLiteral("banco de dados"), std::nullopt, [&Janela] {
        // The database folder is known only once the settings are read.
        Janela.MostraAcaoSplash(QStringLiteral("banco de dados em ") + Vek->BaseDados);
        return Janela.IniciaBanco();
    });

    protegido(Ini, QStringLiteral("ponto"), s.Registros.IniciaPonto);
    Ini.Adiciona(QStringLiteral("usuarios"), QStringLiteral("usuarios"), P::Silenciosa,
                 [&Janela] { IniciaUsuarios(Janela.ProgressoUsuarios()); });
    protegido(Ini, QStringLiteral("eventos"), s.Registros.IniciaEventos);
    protegido(Ini, QStringLiteral("relatorios"), s.Tarifacao.CarregaRelatoriosDLL);
    protegido(Ini, QStringLiteral("acionametos"), s.Registros.IniciaAcionamentos);
    protegido(Ini, QStringLiteral("contatos"), s.Registros.IniciaContatos);
    if (s.Registros.VerificaCampoAssunto)
        Ini.Adiciona(QStringLiteral("campo assunto"), std::nullopt, P::Nenhuma, s.Registros.VerificaCampoAssunto);
    protegido(Ini, QStringLiteral("servidor web"), s.Web.IniciaServidorWeb);
    protegido(Ini, QStringLiteral("kiv"), s.Mensagens.CarregaConfiguracoes);
    protegido(Ini, QStringLiteral("terminal"), s.Terminal.IniciaTerminal);
    protegido(Ini, QStringLiteral("chamadas"), s.Terminal.CriaListaChamadas);
    protegido(Ini, QStringLiteral("ligações"), s.Terminal.IniciaLigacoes);
    if (s.Terminal.AtualizaTerminal)
        Ini.Adiciona(QStringLiteral("atualiza terminal"), std::nullopt, P::Nenhuma, s.Terminal.AtualizaTerminal);
    protegido(Ini, QStringLiteral("tarifação"), s.Tarifacao.IniciaTarifacao);
    protegido(Ini, QStringLiteral("controles"), s.Tarifacao.IniciaControles);
    protegido(Ini, QStringLiteral("recados"), s.Registros.IniciaRecados);

    Ini.Adiciona(QStringLiteral("verificando atualizações"), QStringLiteral("verificando atualizações"), P::Nenhuma,
                 [&Janela] { Janela.CriaAtualizacoes(Vek->VerificarAtualizacoes); });
    Ini.Adiciona(QStringLiteral("vazio"), QString(), P::Nenhuma, [] {});
    Ini.Adiciona(QStringLiteral("quantidade chamadas"), QStringLiteral("quantidade chamadas"), P::Nenhuma, [&Janela] {
        Janela.MontaMenuRelatorios();
        if (Servicos().Terminal.ContaChamadas)
            Servicos().Terminal.ContaChamadas();
    });
    if (s.Programacao.ConverteBase) {
        Ini.Adiciona(QStringLiteral("versao"), std::nullopt, P::Nenhuma, [&Janela] {
            const QString anterior = Vek->LeVersao();
            if (anterior == Vek->Versao)
                return;
            Janela.MostraAcaoSplash(QStringLiteral("conversão de versão"));
            // A failed conversion is tried again at the next start.
            if (!Servicos().Programacao.ConverteBase(anterior))
                Vek->Versao = anterior;
        });
    }
    Ini.Adiciona(QStringLiteral("alteracoes"), std::nullopt, P::Nenhuma, [&Janela] {
        if (Vek->MostrarAlteracoes)
            Janela.MostraAlteracoesInicio();
        Vek->SalvaConfiguracoes();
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
        Vek->Alterado = false;
        Vek->ArquivoNovo = false;
        if (Servicos().Programacao.DefinePassosRecebimento)
            Servicos().Programacao.DefinePassosRecebimento();
    });
    if (s.Terminal.CriaCFTV) {
        Ini.AdicionaComMensagem(QStringLiteral("CFTV"), QStringLiteral("CFTV"), QStringLiteral("Erro ao abrir CFTV"),
                                s.Terminal.CriaCFTV);
    }
    Ini.Adiciona(QStringLiteral("login"), QStringLiteral("login"), P::Nenhuma, [&Janela] {
        Janela.ConfiguraMenusAcesso();
        Janela.SolicitaLogin();
        Janela.FechaSplash();
    });
    Ini.Adiciona(QStringLiteral("bandeja"), std::nullopt, P::Nenhuma, [&Janela, &Instancia] {
        Janela.MostraIconeBandeja(Instancia.DicaBandeja(), Instancia.IconeBandeja());
    });
    if (s.Programacao.VerificaEnvioInterrompido)
        Ini.Adiciona(QStringLiteral("envio interrompido"), std::nullopt, P::Nenhuma,
                     [] { Servicos().Programacao.VerificaEnvioInterrompido(); });
}
