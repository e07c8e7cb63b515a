/*
 * Holds the program's settings and moves them between its fields and a Registry, under a key
 * chosen by the MULTI command-line parameters. Loading and saving walk the same per-key templates
 * (principal, chamadas, voz and the rest), run either with a LeitorConfiguracao or with a
 * GravadorConfiguracao. Both share naoLidos_: a load records in it the values it could not read,
 * and a later save leaves those stored values alone until the field changes. Loose values under
 * "\Parametros" are written to the file one by one, while the settings are written together.
 * VekScope installs an instance as the global Vek and restores the previous one.
 */
#include "Vek.h"

#include "core/state/FaixaConfiguracao.h"
#include "core/state/ValoresConfiguracao.h"
#include "core/util/Util.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/VekError.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLoggingCategory>
#include <QVariant>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <type_traits>

// Null until a VekScope or other owner sets it; the free functions below and the IoT code test it
// before use.
TVek* Vek = nullptr;

Q_LOGGING_CATEGORY(lcConfiguracoes, "vek.configuracoes")

namespace {
// LeVersao always reads this root key, whatever instance key ChaveRegistro picks.
const QString kChavePrincipal = QStringLiteral("\\SOFTWARE\\Norlit\\Vek");
const QString kFalhaConfiguracoes = QStringLiteral("Erro ao salvar configurações do VEK.\r\nErro: ");
const QString kFalhaLeitura = QStringLiteral("Erro ao ler configurações do VEK.\r\nErro: ");
const QString kFalhaParametro = QStringLiteral("Erro ao salvar parametro.\r\nErro: ");
const QString kFalhaVersao = QStringLiteral("Erro ao ler a versão atual do software.\r\nErro: ");
// What LeVersao returns when no "Versao" value is stored or reading it fails.
const QString kSemVersao = QStringLiteral("Beta - Sem Banco de Dados");
// ServidorDB takes this after a load that leaves it empty.
const QString kServidorPadrao = QStringLiteral("127.0.0.1");

// Each key's values, in the order they are read; the same list serves
// loading and saving, so the two cannot drift apart.
template <class Op, class V>
void principal(Op& op, V& v)
{
    // The serial fields use esperado: one missing is only logged, not reported as a failed load.
    // Port goes through portaSerial, so a stored integer 2 becomes "COM3".
    op.esperado(QStringLiteral("BaudRate"), v.ParSerial.BaudRate);
    op.portaSerial(QStringLiteral("Port"), v.ParSerial.Port);
    op.esperado(QStringLiteral("DataBits"), v.ParSerial.DataBits);
    op.esperado(QStringLiteral("StopBits"), v.ParSerial.StopBits);
    op.esperado(QStringLiteral("Parity"), v.ParSerial.Parity);
    op.valor(QStringLiteral("TimeOut"), v.ParSerial.TimeOut);
    op.valor(QStringLiteral("Tentativas"), v.ParSerial.Tentativas);
    op.valor(QStringLiteral("AutoReconecta"), v.ParSerial.AutoReconecta);
    op.valor(QStringLiteral("SincronizarHora"), v.ParSerial.SincronizarHora);
    op.valor(QStringLiteral("ModoEscuta"), v.ParSerial.ModoEscuta);
    op.valor(QStringLiteral("Codigo"), v.Codigo);
    op.valor(QStringLiteral("Ramal"), v.Ramal);
    op.valor(QStringLiteral("UsarTutorialHelp"), v.UsarTutorialHelp);
    // The access device is kept awake only when switched on in this run.
    op.soNestaExecucao(QStringLiteral("LigarAcessos"), v.LigarAcessos);
    op.valor(QStringLiteral("UltimoArquivo"), v.UltimoArquivo);
    // Must follow UltimoArquivo: with no "ArquivoPabx" stored, the field takes the UltimoArquivo
    // just read. A save writes it as it stands.
    op.valorOu(QStringLiteral("ArquivoPabx"), v.ArquivoPabx, v.UltimoArquivo);
    // Written by the installer.
    op.soLido(QStringLiteral("CaminhoInstalacao"), v.CaminhoInstalacao);
    op.valor(QStringLiteral("Conectar"), v.Conectar);
    op.valor(QStringLiteral("PabxIP"), v.PabxIP);
    op.valor(QStringLiteral("UsarTCP"), v.UsarTCP);
    op.valor(QStringLiteral("IPPabx"), v.IPPabx);
    // A value outside 1 to 65535 is refused: the default stays, the name goes into the load's
    // message, and the stored value is kept until the field changes.
    op.porta(QStringLiteral("PortaPabx"), v.PortaPabx);
    op.porta(QStringLiteral("PortaPabxTCP"), v.PortaPabxTCP);
    op.valor(QStringLiteral("AutoSalvar"), v.AutoSalvar);
    op.valor(QStringLiteral("AtivarVEK"), v.AtivarVEK);
    op.valor(QStringLiteral("NaoSobrepor"), v.NaoSobrepor);
    op.valor(QStringLiteral("MostrarAgenda"), v.MostrarAgenda);
    op.valor(QStringLiteral("ReproduzirSons"), v.ReproduzirSons);
    // A folder given by "/LOCAL" holds for this run only.
    op.pasta(QStringLiteral("BaseDados"), v.BaseDados, !v.BaseLocal);
    op.valor(QStringLiteral("ServidorDB"), v.ServidorDB);
    // Read back only through LeVersao, from the first instance's key.
    op.soGravado(QStringLiteral("Versao"), v.Versao);
    op.valor(QStringLiteral("MostrarNaExterna"), v.MostrarNaExterna);
    op.valor(QStringLiteral("MostrarNaInterna"), v.MostrarNaInterna);
    op.valor(QStringLiteral("MostrarNoGancho"), v.MostrarNoGancho);
    op.valor(QStringLiteral("MostrarNoAcesso"), v.MostrarNoAcesso);
    op.valor(QStringLiteral("Recados"), v.Recados);
    op.valor(QStringLiteral("AutoLogin"), v.AutoLogin);
    op.valor(QStringLiteral("VerificarAtualizacoes"), v.VerificarAtualizacoes);
    op.valor(QStringLiteral("Usuario"), v.Usuario);
    // A load reads the token under "Serial" only when "Senha" exists; a save writes a mask to
    // "Senha" and the token to "Serial". A non-empty token also makes GravaArquivo restrict the
    // file to its owner.
    op.segredo(QStringLiteral("Senha"), QStringLiteral("Serial"), v.SenhaAutoLogin);
    op.valor(QStringLiteral("PastaBackup"), v.PastaBackup);
    op.valor(QStringLiteral("PastaRestauracao"), v.PastaRestauracao);
    op.valor(QStringLiteral("TipoBackup"), v.TipoBackup);
    op.valor(QStringLiteral("UltimoBackup"), v.UltimoBackup);
}

// Values of the "\Chamadas" subkey. Names also used under "\Eventos" do not collide in naoLidos_,
// since IdValorConfiguracao includes the key.
template <class Op, class C>
void chamadas(Op& op, C& c)
{
    op.valor(QStringLiteral("ExibirSaintes"), c.ExibirSaintes);
    op.valor(QStringLiteral("ExibirEntrantes"), c.ExibirEntrantes);
    op.valor(QStringLiteral("ExibirInternas"), c.ExibirInternas);
    op.valor(QStringLiteral("ExibirConsultas"), c.ExibirConsultas);
    op.valor(QStringLiteral("ExibirNaoAtendidas"), c.ExibirNaoAtendidas);
    op.valor(QStringLiteral("ExibirVoiceMail"), c.ExibirVoiceMail);
    op.valor(QStringLiteral("ExibirDiaAtual"), c.ExibirDiaAtual);
    op.valor(QStringLiteral("ExibirPeriodo"), c.ExibirPeriodo);
    op.valor(QStringLiteral("ExibirSomenteRamal"), c.ExibirSomenteRamal);
    op.valor(QStringLiteral("ExibirRamal"), c.ExibirRamal);
    op.valor(QStringLiteral("ExibirNomes"), c.ExibirNomes);
    op.valor(QStringLiteral("SalvarSaintes"), c.SalvarSaintes);
    op.valor(QStringLiteral("SalvarEntrantes"), c.SalvarEntrantes);
    op.valor(QStringLiteral("SalvarInternas"), c.SalvarInternas);
    op.valor(QStringLiteral("SalvarConsultas"), c.SalvarConsultas);
    op.valor(QStringLiteral("SalvarNaoAtendidas"), c.SalvarNaoAtendidas);
    op.valor(QStringLiteral("SalvarSemNumero"), c.SalvarSemNumero);
    op.valor(QStringLiteral("SalvarDiaAtual"), c.SalvarDiaAtual);
    op.valor(QStringLiteral("SalvarSomenteRamal"), c.SalvarSomenteRamal);
    op.valor(QStringLiteral("SalvarRamal"), c.SalvarRamal);
    op.valor(QStringLiteral("ApagarApos"), c.ApagarApos);
    op.valor(QStringLiteral("SalvarNoMaximo"), c.SalvarNoMaximo);
    op.valor(QStringLiteral("SalvarDuracaoMin"), c.SalvarDuracaoMin);
    op.valor(QStringLiteral("OrdemCrescente"), c.OrdemCrescente);
    op.valor(QStringLiteral("PeriodoDe"), c.PeriodoDe);
    op.valor(QStringLiteral("PeriodoAte"), c.PeriodoAte);
    op.valor(QStringLiteral("ManterLigacoes"), c.ManterLigacoes);
    op.valor(QStringLiteral("Tarifar"), c.Tarifar);
}

// Values of the "\Eventos" subkey, read and written in this order.
template <class Op, class C>
void eventos(Op& op, C& e)
{
    op.valor(QStringLiteral("ExibirPontos"), e.ExibirPontos);
    op.valor(QStringLiteral("ExibirRondas"), e.ExibirRondas);
    op.valor(QStringLiteral("ExibirAcessos"), e.ExibirAcessos);
    op.valor(QStringLiteral("ExibirAcessosSenha"), e.ExibirAcessosSenha);
    op.valor(QStringLiteral("ExibirAcessosInterface"), e.ExibirAcessosInterface);
    op.valor(QStringLiteral("ExibirAcessosPorteiro"), e.ExibirAcessosPorteiro);
    op.valor(QStringLiteral("ExibirConsumos"), e.ExibirConsumos);
    op.valor(QStringLiteral("ExibirPortas"), e.ExibirPortas);
    op.valor(QStringLiteral("ExibirAlerta"), e.ExibirAlerta);
    op.valor(QStringLiteral("ExibirAlarme"), e.ExibirAlarme);
    op.valor(QStringLiteral("ExibirDiaAtual"), e.ExibirDiaAtual);
    op.valor(QStringLiteral("ExibirSomenteRamal"), e.ExibirSomenteRamal);
    op.valor(QStringLiteral("ExibirRamal"), e.ExibirRamal);
    op.valor(QStringLiteral("ExibirTag"), e.ExibirTag);
    op.valor(QStringLiteral("ExibirPeriodo"), e.ExibirPeriodo);
    op.valor(QStringLiteral("ExibirNomesAg"), e.ExibirNomesAg);
    op.valor(QStringLiteral("ExibirNomesUs"), e.ExibirNomesUs);
    op.valor(QStringLiteral("SalvarPontos"), e.SalvarPontos);
    op.valor(QStringLiteral("SalvarRondas"), e.SalvarRondas);
    op.valor(QStringLiteral("SalvarAcessos"), e.SalvarAcessos);
    op.valor(QStringLiteral("SalvarConsumos"), e.SalvarConsumos);
    op.valor(QStringLiteral("SalvarAlerta"), e.SalvarAlerta);
    op.valor(QStringLiteral("SalvarAlarme"), e.SalvarAlarme);
    op.valor(QStringLiteral("SalvarDiscagem"), e.SalvarDiscagem);
    op.valor(QStringLiteral("SalvarDiaAtual"), e.SalvarDiaAtual);
    op.valor(QStringLiteral("SalvarSomenteRamal"), e.SalvarSomenteRamal);
    op.valor(QStringLiteral("SalvarRamal"), e.SalvarRamal);
    op.valor(QStringLiteral("OrdemCrescente"), e.OrdemCrescente);
    op.valor(QStringLiteral("PeriodoDe"), e.PeriodoDe);
    op.valor(QStringLiteral("PeriodoAte"), e.PeriodoAte);
}

template <class Op, class C>
void usuarios(Op& op, C& u)
{
    op.valor(QStringLiteral("Admin"), u.Admin);
    op.valor(QStringLiteral("Supervisor"), u.Supervisor);
    op.valor(QStringLiteral("Operador"), u.Operador);
    op.valor(QStringLiteral("Consulta"), u.Consulta);
    op.valor(QStringLiteral("Nenhum"), u.Nenhum);
    op.valor(QStringLiteral("Tipo"), u.Tipo);
    op.valor(QStringLiteral("Categoria"), u.Categoria);
}

// Values of the "\Voz" subkey; CarregaSubchaves adds one rule on top of this list when loading.
template <class Op, class C>
void voz(Op& op, C& v)
{
    op.valor(QStringLiteral("SalvarSaintes"), v.SalvarSaintes);
    op.valor(QStringLiteral("SalvarEntrantes"), v.SalvarEntrantes);
    op.valor(QStringLiteral("SalvarInternas"), v.SalvarInternas);
    op.valor(QStringLiteral("SalvarConsultas"), v.SalvarConsultas);
    op.valor(QStringLiteral("SalvarArquivos"), v.SalvarArquivos);
    op.valor(QStringLiteral("Duracao"), v.Duracao);
    op.valor(QStringLiteral("Qualidade"), v.Qualidade);
    op.valor(QStringLiteral("VoiceMail"), v.VoiceMail);
    op.valor(QStringLiteral("Toques"), v.Toques);
    op.valor(QStringLiteral("DuracaoVM"), v.DuracaoVM);
    op.valor(QStringLiteral("MixerID"), v.MixerID);
    op.valor(QStringLiteral("PlayID"), v.PlayID);
    op.valor(QStringLiteral("RecID"), v.RecID);
    op.valor(QStringLiteral("VolumeID"), v.VolumeID);
    op.valor(QStringLiteral("AltaVozID"), v.AltaVozID);
    op.valor(QStringLiteral("GravacaoID"), v.GravacaoID);
    op.valor(QStringLiteral("AuxID"), v.AuxID);
    op.valor(QStringLiteral("MudoVolume"), v.MudoVolume);
    op.valor(QStringLiteral("MudoAltaVoz"), v.MudoAltaVoz);
    op.valor(QStringLiteral("MudoGravacao"), v.MudoGravacao);
    op.valor(QStringLiteral("Volume"), v.Volume);
    op.valor(QStringLiteral("VolAltaVoz"), v.VolAltaVoz);
    op.valor(QStringLiteral("VolGravacao"), v.VolGravacao);
}

template <class Op, class C>
void video(Op& op, C& v)
{
    op.valor(QStringLiteral("Ativo"), v.Ativo);
    op.valor(QStringLiteral("Dispositivo"), v.Dispositivo);
    op.valor(QStringLiteral("Fonte"), v.Fonte);
    op.valor(QStringLiteral("Frames"), v.Frames);
    op.valor(QStringLiteral("Resolucao"), v.Resolucao);
    op.valor(QStringLiteral("Codec"), v.Codec);
    op.valor(QStringLiteral("SalvarArquivos"), v.SalvarArquivos);
}

template <class Op, class C>
void modem(Op& op, C& m)
{
    op.valor(QStringLiteral("Ativado"), m.Ativado);
    op.valor(QStringLiteral("Numero"), m.Numero);
    op.valor(QStringLiteral("Comandos"), m.Comandos);
}

// Porta must be 1 to 65535 and MinutosSessao 1 to 10080 (7 * 24 * 60); either out of range is
// refused like an unreadable value.
template <class Op, class C>
void webServer(Op& op, C& w)
{
    op.porta(QStringLiteral("Porta"), w.Porta);
    op.valor(QStringLiteral("Ativo"), w.Ativo);
    op.valor(QStringLiteral("Caminho"), w.Caminho);
    op.valor(QStringLiteral("Index"), w.Index);
    op.valor(QStringLiteral("Endereco"), w.Endereco);
    op.valor(QStringLiteral("Certificado"), w.Certificado);
    op.valor(QStringLiteral("ChaveCertificado"), w.ChaveCertificado);
    op.valor(QStringLiteral("MinutosSessao"), w.MinutosSessao, FaixaConfiguracao::MinutosSessaoMinimo,
             FaixaConfiguracao::MinutosSessaoMaximo);
}

template <class Op, class C>
void iot(Op& op, C& i)
{
    op.valor(QStringLiteral("Ativo"), i.Ativo);
    op.valor(QStringLiteral("MonitorarPonto"), i.MonitorarPonto);
    op.valor(QStringLiteral("CanalPonto"), i.CanalPonto);
    op.valor(QStringLiteral("IntervaloTempo"), i.IntervaloTempo);
}

// For example, the root key and "Voz" give "\SOFTWARE\Norlit\Vek\Voz".
QString subchave(const QString& chave, const char* nome)
{
    return chave + QLatin1Char('\\') + QLatin1String(nome);
}
} // namespace

// An empty file name goes to Registry, and without an application object the argument list is
// empty.
TVek::TVek() : TVek(QString(), QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList())
{
}

TVek::TVek(const QString& iniFile, const QStringList& parametros)
    : registro_(std::make_unique<Registry>(iniFile)), parametros_(parametros)
{
    // Set before IniciaValoresPadrao, which resets only the sub-structures and MostrarAlteracoes
    // and so leaves this and UltimoBackup alone.
    BaseDados = Paths::dataFolder() + QStringLiteral("DADOS");
    UltimoBackup = QDateTime(Clock::today(), QTime(0, 0));
    IniciaValoresPadrao();
}

TVek::~TVek() = default;

// Modem, IoT and the main-key fields are not reset here; they keep their member defaults or
// whatever they last held.
void TVek::IniciaValoresPadrao()
{
    ConfChamadas = TRConfChamadas();
    ConfEventos = TRConfEventos();
    ConfUsuarios = TRConfUsuarios();
    ConfVoz = TRConfVoz();
    ConfVideo = TRConfVideo();
    MostrarAlteracoes = true;
    ConfWebServer = TRConfWebServer();
}

// MULTIn selects the subkey "Multi" followed by n - 1. For example, with both MULTI2 and MULTI4
// present, the result is the root key plus "\Multi3".
QString TVek::ChaveRegistro() const
{
    // The later of MULTI2, MULTI3, MULTI4 wins.
    QString chave = kChavePrincipal;
    if (TemParametro(QStringLiteral("MULTI2"), parametros_))
        chave = kChavePrincipal + QStringLiteral("\\Multi1");
    if (TemParametro(QStringLiteral("MULTI3"), parametros_))
        chave = kChavePrincipal + QStringLiteral("\\Multi2");
    if (TemParametro(QStringLiteral("MULTI4"), parametros_))
        chave = kChavePrincipal + QStringLiteral("\\Multi3");
    return chave;
}

QString TVek::ArquivoConfiguracoes() const
{
    return registro_->fileName();
}

// Every value is tried before anything is thrown, so values read fine keep their new contents. All
// failure messages are then raised together as one VekError inside guard.
bool TVek::CarregaConfiguracoes()
{
    AvisaArquivoGuardado();
    return guard(kFalhaLeitura, [this] {
        // Cleared so that a value read fine this time is no longer held back from the next save.
        naoLidos_.clear();
        // A folder, or anything else that is no file, where the settings file
        // goes: the defaults stand, and no save writes over it.
        if (const QString motivo = registro_->unreadable(); !motivo.isEmpty())
            throw VekError(QStringLiteral("O arquivo de configurações %1: o VEK segue com as configurações padrão e "
                                          "não grava nada nele.")
                               .arg(motivo));
        LeituraFalha falha{{}, naoLidos_};
        const QString chave = ChaveRegistro();
        // A missing main key leaves the main-key fields as they are, and the subkeys are still
        // tried.
        if (registro_->keyExists(chave))
            CarregaChavePrincipal(chave, falha);
        CarregaSubchaves(chave, falha);
        if (ServidorDB.isEmpty())
            ServidorDB = kServidorPadrao;
        // Thrown only after the ServidorDB fallback has been applied, so that fallback holds even
        // on a partial load.
        if (!falha.mensagens.isEmpty())
            throw VekError(falha.mensagens.join(QStringLiteral("\r\n")));
    });
}

// The warning about a set-aside damaged file is shown at most once per instance, even across
// several loads.
void TVek::AvisaArquivoGuardado()
{
    const QString guardado = registro_->setAsideFile();
    if (guardado.isEmpty() || arquivoGuardadoAvisado_)
        return;
    arquivoGuardadoAvisado_ = true;
    Mensagens().warn(QStringLiteral("O arquivo de configurações \"%1\" está danificado: as configurações que não "
                                    "puderam ser lidas voltaram ao padrão.\r\nO arquivo original foi guardado em \"%2\".")
                         .arg(registro_->fileName(), guardado));
}

void TVek::CarregaChavePrincipal(const QString& chave, LeituraFalha& falha)
{
    // The reader is const and all its methods are const, so principal runs with a const Op.
    const LeitorConfiguracao l(*registro_, chave, falha);
    principal(l, *this);
}

void TVek::CarregaSubchaves(const QString& chave, LeituraFalha& falha)
{
    // A missing subkey leaves its structure untouched; the returned flag is not used by the calls
    // below.
    auto carrega = [this, &chave, &falha](const char* nome, auto&& visita) {
        const QString k = subchave(chave, nome);
        if (!registro_->keyExists(k))
            return false;
        LeitorConfiguracao l(*registro_, k, falha);
        visita(l);
        return true;
    };
    carrega("Chamadas", [this](const LeitorConfiguracao& l) { chamadas(l, ConfChamadas); });
    carrega("Eventos", [this](const LeitorConfiguracao& l) { eventos(l, ConfEventos); });
    carrega("Usuarios", [this](const LeitorConfiguracao& l) { usuarios(l, ConfUsuarios); });
    carrega("Voz", [this](const LeitorConfiguracao& l) {
        voz(l, ConfVoz);
        // A later load does not reset the structure first, so without this an earlier false would
        // survive a key that lacks the value.
        if (!l.existe(QStringLiteral("SalvarArquivos")))
            ConfVoz.SalvarArquivos = true;
    });
    carrega("Video", [this](const LeitorConfiguracao& l) { video(l, ConfVideo); });
    carrega("Modem", [this](const LeitorConfiguracao& l) { modem(l, Modem); });
    carrega("Alteracoes", [this](const LeitorConfiguracao& l) { l.valor(QStringLiteral("Mostrar"), MostrarAlteracoes); });
    carrega("WebServer", [this](const LeitorConfiguracao& l) { webServer(l, ConfWebServer); });
    carrega("IoT", [this](const LeitorConfiguracao& l) { iot(l, IoT); });
}

// Each field is written through GravadorConfiguracao, then GravaArquivo puts everything on disk in
// one write.
bool TVek::SalvaConfiguracoes()
{
    return guard(kFalhaConfiguracoes, [this] {
        const QString chave = ChaveRegistro();
        SalvaChavePrincipal(chave);
        SalvaSubchaves(chave);
        GravaArquivo();
    });
}

void TVek::SalvaChavePrincipal(const QString& chave)
{
    GravadorConfiguracao g(*registro_, chave, naoLidos_);
    principal(g, *this);
}

void TVek::SalvaSubchaves(const QString& chave)
{
    // Unlike loading, each subkey is written whether or not it existed, so the first save creates
    // all of them.
    auto salva = [this, &chave](const char* nome, auto&& visita) {
        GravadorConfiguracao g(*registro_, subchave(chave, nome), naoLidos_);
        visita(g);
    };
    salva("Chamadas", [this](GravadorConfiguracao& g) { chamadas(g, ConfChamadas); });
    salva("Eventos", [this](GravadorConfiguracao& g) { eventos(g, ConfEventos); });
    salva("Usuarios", [this](GravadorConfiguracao& g) { usuarios(g, ConfUsuarios); });
    salva("Voz", [this](GravadorConfiguracao& g) { voz(g, ConfVoz); });
    salva("Video", [this](GravadorConfiguracao& g) { video(g, ConfVideo); });
    salva("Modem", [this](GravadorConfiguracao& g) { modem(g, Modem); });
    salva("Alteracoes", [this](GravadorConfiguracao& g) { g.valor(QStringLiteral("Mostrar"), MostrarAlteracoes); });
    salva("WebServer", [this](GravadorConfiguracao& g) { webServer(g, ConfWebServer); });
    salva("IoT", [this](GravadorConfiguracao& g) { iot(g, IoT); });
}

void TVek::GravaArquivo()
{
    // Before anything touches the path, its permissions too.
    registro_->requireFile();
    // The auto-logon token is a credential: the file is then its owner's only,
    // before the token first reaches the disk and after every write.
    const bool secreto = !SenhaAutoLogin.isEmpty();
    const QString arquivo = registro_->fileName();
    const auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A file created here starts empty and owner-only, so the token never sits in a file readable
    // by others.
    if (secreto && !QFileInfo::exists(arquivo)) {
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile novo(arquivo);
        // NewOnly fails if the file appeared in the meantime; the save then stops instead of
        // writing over it.
        if (!novo.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !novo.setPermissions(soDono))
            throw VekError(QStringLiteral("Não foi possível criar o arquivo de configurações \"%1\".").arg(arquivo));
    } else if (secreto && !QFile::setPermissions(arquivo, soDono)) {
        throw VekError(QStringLiteral("Não foi possível proteger o arquivo de configurações \"%1\".").arg(arquivo));
    }
    registro_->sync();
    // Whatever sync did to the file, owner-only permissions are applied again after it.
    if (secreto && !QFile::setPermissions(arquivo, soDono))
        throw VekError(QStringLiteral("Não foi possível proteger o arquivo de configurações \"%1\".").arg(arquivo));
}

// Parameters live in "\Parametros" under the instance key, so each MULTI instance keeps its own.
// Each call writes the whole file at once.
bool TVek::SalvaParametroTexto(const QString& Nome, const QString& Valor)
{
    return guard(kFalhaParametro, [&] {
        registro_->writeString(subchave(ChaveRegistro(), "Parametros"), Nome, Valor);
        GravaArquivo();
    });
}

bool TVek::SalvaParametroInteiro(const QString& Nome, int Valor)
{
    return guard(kFalhaParametro, [&] {
        registro_->writeInteger(subchave(ChaveRegistro(), "Parametros"), Nome, Valor);
        GravaArquivo();
    });
}

// Valor changes only when the value exists and reads without error; the return value says whether
// it was set.
bool TVek::LeParametroTexto(const QString& Nome, QString& Valor)
{
    bool lido = false;
    guard(kFalhaParametro, [&] {
        const QString chave = subchave(ChaveRegistro(), "Parametros");
        if (registro_->valueExists(chave, Nome)) {
            Valor = registro_->readString(chave, Nome);
            lido = true;
        }
    });
    return lido;
}

bool TVek::LeParametroInteiro(const QString& Nome, int& Valor)
{
    bool lido = false;
    guard(kFalhaParametro, [&] {
        const QString chave = subchave(ChaveRegistro(), "Parametros");
        if (registro_->valueExists(chave, Nome)) {
            Valor = registro_->readInteger(chave, Nome);
            lido = true;
        }
    });
    return lido;
}

// For example, stored 2 gives true, while 0 or -1 gives false; a missing value leaves Valor
// untouched.
bool TVek::LeParametroBool(const QString& Nome, bool& Valor)
{
    int n = 0;
    if (!LeParametroInteiro(Nome, n))
        return false;
    Valor = n >= 1;
    return true;
}

// Reads the root key rather than ChaveRegistro, so every instance sees the version stored there.
QString TVek::LeVersao()
{
    QString versao = kSemVersao;
    guard(kFalhaVersao, [&] {
        if (registro_->valueExists(kChavePrincipal, QStringLiteral("Versao")))
            versao = registro_->readString(kChavePrincipal, QStringLiteral("Versao"));
    });
    return versao;
}

void TVek::LeLinhaComando()
{
    // Index 0, the program path, is skipped. When several arguments name existing files, the last
    // one wins.
    for (qsizetype i = 1; i < parametros_.size(); ++i) {
        const QString& p = parametros_.at(i);
        if (QFileInfo(p).isFile())
            ArquivoLinhaComando = p;
        if (p.compare(QStringLiteral("/LOCAL"), Qt::CaseInsensitive) == 0) {
            BaseLocal = true;
            // A save skips BaseDados while BaseLocal is set, so this folder is never written to
            // the settings.
            BaseDados = PastaPrograma() + QStringLiteral("DADOS");
        }
    }
}

bool TVek::Reinicia()
{
    const QStringList argumentos = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    // Argument 0, the program path, is dropped because the program is passed separately.
    return Reinicia(QCoreApplication::applicationFilePath(), argumentos.mid(1));
}

bool TVek::Reinicia(const QString& Programa, const QStringList& Parametros)
{
    QProcess processo;
    processo.setProgram(Programa);
    processo.setArguments(Parametros);
    // The new instance learns whose lock it may wait for while this one ends.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("VEK_REINICIO"), QString::number(QCoreApplication::applicationPid()));
    processo.setProcessEnvironment(ambiente);
    if (!processo.startDetached()) {
        Mensagens().error(QStringLiteral("Não foi possível reiniciar o VEK.\r\nErro: ") + processo.errorString());
        return false;
    }
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    return true;
}

QString PastaDadosPrograma()
{
    // With no Vek, the shared data folder is used.
    return Vek && Vek->BaseLocal ? PastaPrograma() : Paths::dataFolder();
}

QString SufixoInstancia()
{
    // For example, a key ending in "Multi2" gives "-Multi2", while the root key ending in "Vek"
    // gives an empty suffix.
    const QString ultima = Vek ? Vek->ChaveRegistro().section(u'\\', -1) : QString();
    return ultima.startsWith(QLatin1String("Multi")) ? u'-' + ultima : QString();
}

VekScope::VekScope(const QString& iniFile, const QStringList& parametros)
    : vek_(std::make_unique<TVek>(iniFile, parametros)), anterior_(Vek)
{
    // The previous global is kept, so nested scopes restore it in reverse order.
    Vek = vek_.get();
}

VekScope::~VekScope()
{
    // Restored in the body, before vek_ is destroyed, so Vek never points at a destroyed instance.
    Vek = anterior_;
}
