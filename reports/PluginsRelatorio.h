#pragma once
#include <QLibrary>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// Report plug-ins: shared libraries with the C interface of PluginRelatorio.h.
// A plug-in runs with the program's rights, so a library is loaded only from
// a folder and a file that no other user can change: owned by this user or
// root, not writable by group or others (up the whole path; a parent with the
// sticky bit, as /tmp, may be shared).

// Why a folder or a library file may not be loaded; empty when it may.
QString MotivoPastaInsegura(const QString& Pasta);
QString MotivoArquivoInseguro(const QString& Arquivo);

// One plug-in. The library is loaded only while examined and while it runs.
class TRelatorioDLL {
public:
    int Indice = -1;
    QString Titulo;
    QString Categoria;
    QString Arquivo;
    int Versao = 100;

    ~TRelatorioDLL();
    bool Carregado() const { return lib_.isLoaded(); }
    // True when loaded or already loaded; else false with the reason in Erro.
    bool CarregaDLL(QString* Erro = nullptr);
    // The library answers "EumRelatorioDLL" with non-zero. Otherwise false,
    // with the reason in Erro when the guard above leaves it out; empty when
    // it does not load or is no report (a library of some other program).
    bool EumRelatorio(QString* Erro = nullptr);
    // Version, category and title, each when the library gives it; Lido
    // hears of each field as it is read.
    bool LeInformacoes(const std::function<void()>& Lido = {});
    // True when it was loaded and is now unloaded.
    bool DescarregaDLL();
    // Loads, runs it ("ExecutaDLL" with Usuario, when exported) and unloads;
    // the answer is the unloading's. VekError when it cannot be loaded.
    bool ExecutaRelatorio(int Usuario);

private:
    // The guard's reason not to load the file; empty when it may.
    QString motivoInseguro() const;

    QLibrary lib_;
};

// What examining one library found: a report of this interface with its
// version, category and title, or why it is left out (Erro empty when it is
// no report at all).
struct TExameRelatorio {
    bool EhRelatorio = false;
    QString Erro;
    int Versao = 100;
    QString Categoria;
    QString Titulo;

    // The answer as the examining process writes it, and back.
    QByteArray Serializa() const;
    static TExameRelatorio Le(const QByteArray& Dados);
};

// Examines Arquivo in this process (it is loaded and unloaded again); Parcial
// hears of the answer as it grows, each field as it is read.
TExameRelatorio ExaminaRelatorio(const QString& Arquivo,
                                 const std::function<void(const TExameRelatorio&)>& Parcial = {});

// The program run with this option and a library's path examines it and
// writes the answer on its standard output as it grows (ExaminaRelatorioAParte
// answers the exit code), so that a library that hangs or crashes while
// examined takes only that process with it, and what it said before stays.
inline constexpr char OpcaoExameRelatorio[] = "--examina-relatorio";
int ExaminaRelatorioAParte(const QString& Arquivo);

// The plug-ins found, in scan order, numbered from 0.
class TListaRelatorios {
public:
    // The program that examines each library apart (run with
    // OpcaoExameRelatorio and the path); empty: examined in this process.
    QString ProgramaExame;
    // How long an examination apart may take before the library is left out.
    int PrazoExameMs = 5000;

    // Adds the plug-ins of one folder (its "*.so" files, by name), numbered
    // on from those already listed. A missing folder, or one without
    // libraries, adds nothing; an unsafe one adds nothing and says why in
    // Recusas. A folder that cannot be read shows "Erro ao carregar
    // relatórios.\r\nErro: " and the reason.
    void CarregaRelatoriosDaPasta(const QString& Pasta);
    int Quantidade() const { return int(itens_.size()); }
    TRelatorioDLL* PegaRelatorio(int Posicao) const;
    TRelatorioDLL* LocalizaRelatorio(int Indice) const;
    // One line per library or folder left out, with the reason.
    const QStringList& Recusas() const { return recusas_; }

private:
    // ExaminaRelatorio run by ProgramaExame, within PrazoExameMs.
    TExameRelatorio examinaAParte(const QString& Arquivo) const;

    std::vector<std::unique_ptr<TRelatorioDLL>> itens_;
    QStringList recusas_;
};

// The program that examines the plug-ins of the program's list apart (set by
// the program itself at its start; empty: in this process).
void DefineProgramaExameRelatorios(const QString& Programa);

// The program's list, rebuilt from the folders in order (the previous one is
// freed): the program's folder, then the database folder.
TListaRelatorios& CarregaRelatoriosDLL(const QStringList& Pastas);
// The program's own scan: its folder, then the database folder BaseDados.
TListaRelatorios& CarregaRelatoriosDoPrograma(const QString& BaseDados);
TListaRelatorios* ListaRelatoriosDLL();
void LiberaRelatoriosDLL();

