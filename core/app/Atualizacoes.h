#pragma once
#include <QDate>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>

class QNetworkReply;

// The update check: a small text page, fetched over HTTPS with the
// certificate checked, announces the newest version with its date, download
// link and description. The page's addresses are settings (values
// "EnderecoAtualizacoes" and "EnderecoAlternativoAtualizacoes" under
// "\Parametros"); with none there is no check. The page may move itself, and
// offer a link, only to https addresses on the settings' hosts. The installed
// version's date, the link last taken and the page's addresses are kept in
// table ATUALIZACOES.
class TAtualizacoes : public QObject {
    Q_OBJECT
public:
    static const QDate DataVersaoInicial;   // 22/05/2019
    static const QString TextoConectando;

    // Cria: addresses from the settings, then the table (LeBanco).
    explicit TAtualizacoes(QObject* parent = nullptr);
    ~TAtualizacoes() override;

    QStringList Pagina;
    QString EnderecoPagina;
    QString EnderecoAlternativo;
    QString Link;
    QDate DataDisponivel;
    QDate DataVersao = DataVersaoInicial;
    bool Avisar = false;
    QString Descricao;
    QTimer Timer;

    // What the windows lend: the waiting window and the browser.
    std::function<void(const QString&)> MostraEspera;
    std::function<void()> FechaEspera;
    std::function<bool(const QUrl&)> AbreUrl;
    // TLS settings of the downloads (the system's authorities by default).
    QSslConfiguration Ssl = QSslConfiguration::defaultConfiguration();
    // Time-out of a connection without progress, ms.
    int TempoLimite = 2000;

    // A check Intervalo ms from now.
    void Agenda(int Intervalo, bool Avisar);
    // One check; it ends with VerificacaoConcluida.
    void Verifica();
    // Opens Link in the browser and takes its date as the installed one.
    void AbreLink();
    // Reaches the page's server; ends with TesteConcluido.
    void TestaConexao();

    // The page announces a version newer than the installed one; Link, date
    // and description are taken. Throws VekError for a page it cannot read.
    bool TemAtualizacao();
    // New addresses of the page, taken when both are https addresses on the
    // configured hosts; GravaBanco keeps them.
    void LeEnderecos();
    // The table's version, link and page addresses (an address off the
    // configured hosts is passed over).
    void LeBanco();
    void GravaBanco();

    // Endereco without "http://" (or "https://") and without its path.
    static QString NomeHost(const QString& Endereco);
    // Address of the full version history beside the update page.
    static QString EnderecoHistorico(const QString& EnderecoPagina);
    // Empty when Endereco is an https address with a host; else the problem.
    static QString ValidaEndereco(const QString& Endereco);
    // The link is an https address on one of the configured hosts.
    bool LinkPermitido(const QString& Endereco) const;
    // Where downloaded pages are kept.
    static QString PastaCache();

signals:
    void VerificacaoConcluida();
    void TesteConcluido(bool Conectou);

private:
    void baixa(int indice);
    void baixou(QNetworkReply* resposta, int indice);
    void falhaDownload(const QString& erro);
    void analisa();
    void espera(const QString& texto);
    void fechaEspera();
    QString valorLinha(int linha) const;

    QNetworkAccessManager rede_;
    QString configuradoPagina_;
    QString configuradoAlternativo_;
    bool verificando_ = false;
};
