#pragma once
#include "core/state/Acessos.h"
#include "core/state/ConfAgenda.h"
#include "core/state/ConfChamadas.h"
#include "core/state/ConfEventos.h"
#include "core/state/ConfPontos.h"
#include "core/state/ConfTarifacao.h"
#include "core/state/ConfUsuarios.h"
#include "core/state/ConfVideo.h"
#include "core/state/ConfVoz.h"
#include "core/state/ConfWebServer.h"
#include "core/state/IoT.h"
#include "core/state/Modem.h"
#include "core/state/ParSerial.h"
#include "pbx/Pabx.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <memory>

class Registry;
struct LeituraFalha;

// The program's state between windows: every setting with its storage in the
// settings file, the station's identity at the PBX, the files in use and the
// database folder. One instance, reached through the global Vek.
//
// Up to four instances of the program keep separate settings: "MULTI2" to
// "MULTI4" among the program's arguments select the instance key.
class TVek {
public:
    // Settings in the default file, arguments of the running application.
    TVek();
    // Settings in iniFile (empty: the default file) and the given argument
    // list, parameter 0 being the program's own path.
    TVek(const QString& iniFile, const QStringList& parametros);
    ~TVek();
    TVek(const TVek&) = delete;
    TVek& operator=(const TVek&) = delete;

    // Fields, named after their stored values.
    QString UltimoArquivo;
    QString ArquivoPabx;
    QString ArquivoLinhaComando;
    bool Alterado = false;
    bool ArquivoNovo = true;
    quint32 Codigo = 255;           // 255: not bound to the PBX
    int Ramal = 0xFFFF;             // 0xFFFF: no extension
    bool AguardandoInstalacao = false;
    int Conectar = 0;
    int AutoSalvar = 0;
    int AtivarVEK = 1;
    bool NaoSobrepor = false;
    int MostrarAgenda = 0;
    int ReproduzirSons = 1;
    int PassoAtualRecebimento = 0;
    int PassosRecebimento = 0;
    bool ProgramacaoRecebida = false;
    QString BaseDados;
    bool BaseLocal = false;
    QString ServidorDB = QStringLiteral("127.0.0.1");
    QString Versao = QStringLiteral("4.3.1-Beta");
    quint8 MostrarNaExterna = 0;
    quint8 MostrarNaInterna = 0;
    quint8 MostrarNoGancho = 6;
    quint8 MostrarNoAcesso = 6;
    QString CaminhoInstalacao;
    QString PastaBackup;
    QString PastaRestauracao;
    QDateTime UltimoBackup;
    int Recados = 0;
    bool AutoLogin = false;
    QString Usuario;
    // The auto-logon token of the remembered user (never a password); stored
    // under "Serial", which is read only when "Senha" exists.
    QString SenhaAutoLogin;
    TModem Modem;
    TIoT IoT;
    int BilhetesPendentes = 0;
    int LeituraBilhetesConcluida = 0;
    // The last ticket could be kept neither in the journal nor in the
    // database: no ticket is asked for until it is (the PBX deletes each).
    bool LeituraBilhetesSuspensa = false;
    bool VerificarAtualizacoes = false;
    bool UsarTutorialHelp = false;
    bool LigarAcessos = false;
    bool PabxIP = false;
    QString IPPabx;
    int PortaPabx = 5377;
    int PortaPabxTCP = 88;
    bool UsarTCP = false;
    TRConfChamadas ConfChamadas;
    TRConfTarifacao ConfTarifacao;
    TRConfAgenda ConfAgenda;
    TRConfEventos ConfEventos;
    TRConfUsuarios ConfUsuarios;
    TRConfVoz ConfVoz;
    TRConfVideo ConfVideo;
    TRConfPontos ConfPontos;
    bool MostrarAlteracoes = true;
    TRParSerial ParSerial;
    TRConfWebServer ConfWebServer;
    quint8 TipoBackup = 1;          // 0 off, 1 monthly, 2 weekly, 3 daily
    // The live PBX description and programming, with the per-extension states.
    TRPabx Pabx;
    TRAcessos Acessos;

    // Defaults of the call, event, user-report, voice, video, version-history
    // and web-server settings.
    void IniciaValoresPadrao();
    // The instance key, e.g. "\SOFTWARE\Norlit\Vek\Multi2" for "MULTI3".
    QString ChaveRegistro() const;

    // Each shows its failure, "Erro ao ler configurações do VEK.\r\nErro: " or
    // "Erro ao salvar configurações do VEK.\r\nErro: " + the message, and
    // answers false; what was done before the failure stays.
    // A value the load cannot read (missing where required, or of another
    // type) keeps its default, is named in the trace and the message, and the
    // load goes on; the save then leaves that stored value as it was unless
    // the field was changed. A settings file that could not be parsed was
    // moved aside by the registry: the load says so once. A settings path that
    // is no file (a folder), or a file that cannot be read, fails the load
    // with that reason and every save, which writes nothing over it.
    bool CarregaConfiguracoes();
    bool SalvaConfiguracoes();

    // Values of the subkey "\Parametros" owned by other windows. Failures show
    // "Erro ao salvar parametro.\r\nErro: " + the message. A read answers false
    // and leaves Valor unchanged when the value is missing or unreadable.
    bool SalvaParametroTexto(const QString& Nome, const QString& Valor);
    bool SalvaParametroInteiro(const QString& Nome, int Valor);
    bool LeParametroTexto(const QString& Nome, QString& Valor);
    bool LeParametroInteiro(const QString& Nome, int& Valor);
    bool LeParametroBool(const QString& Nome, bool& Valor);

    // The version stored by the last run, always from the first instance's key;
    // "Beta - Sem Banco de Dados" when there is none.
    QString LeVersao();
    // Reads the program's arguments: an existing file, "/LOCAL".
    void LeLinhaComando();

    // Starts the program again with its own arguments and asks the running one
    // to quit. False (with a message) when the new process could not start.
    bool Reinicia();
    bool Reinicia(const QString& Programa, const QStringList& Parametros);

    bool TipoAcessoZero() const { return Acessos.Tipo == 0; }
    bool TipoAcessoDoisOuTres() const { return Acessos.Tipo == 2 || Acessos.Tipo == 3; }
    bool TipoAcessoQuatro() const { return Acessos.Tipo == 4; }

    // The settings file in use.
    QString ArquivoConfiguracoes() const;
    const QStringList& Parametros() const { return parametros_; }

private:
    void CarregaChavePrincipal(const QString& chave, LeituraFalha& falha);
    void CarregaSubchaves(const QString& chave, LeituraFalha& falha);
    // Tells once that an unreadable settings file was moved aside.
    void AvisaArquivoGuardado();
    void SalvaChavePrincipal(const QString& chave);
    void SalvaSubchaves(const QString& chave);
    void GravaArquivo();

    std::unique_ptr<Registry> registro_;
    QStringList parametros_;
    // Stored values the load could not read, with the default each field
    // kept instead (see CarregaConfiguracoes).
    QHash<QString, QVariant> naoLidos_;
    bool arquivoGuardadoAvisado_ = false;
};

// The one instance, nullptr until the start-up creates it.
extern TVek* Vek;

// The program's data folder (beside the program with /LOCAL), ending in '/'.
QString PastaDadosPrograma();
// What tells a MULTI instance's own files of the data folder apart: empty for
// the first instance, "-Multi1" to "-Multi3" for the others.
QString SufixoInstancia();

// Test helper: a TVek on a given settings file, installed as the global for
// the scope's life; the previous global comes back afterwards.
class VekScope {
public:
    explicit VekScope(const QString& iniFile, const QStringList& parametros = {QStringLiteral("vek")});
    ~VekScope();
    VekScope(const VekScope&) = delete;
    VekScope& operator=(const VekScope&) = delete;

    TVek& operator*() const { return *vek_; }
    TVek* operator->() const { return vek_.get(); }
    TVek* get() const { return vek_.get(); }

private:
    std::unique_ptr<TVek> vek_;
    TVek* anterior_;
};
