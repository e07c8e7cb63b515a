#pragma once
#include <QString>
#include <QStringList>

// Report plug-ins that brought the program down while examined at start-up.
// Before a library is loaded its name is written to a mark file, which is
// removed once it has been examined: a mark found at the next start names the
// library that did not come back. That library is kept out, with a message,
// until its file changes (another size or date).
class TQuarentenaPlugins {
public:
    // Pasta holds the mark and the list of libraries kept out; empty: nothing
    // is marked nor kept out.
    explicit TQuarentenaPlugins(QString Pasta);

    // The library a mark left by the last start names, now kept out; empty
    // when there was none.
    QString RecolheQueda();
    bool Recusado(const QString& Arquivo) const;
    // Before and after a library is loaded to be examined.
    void MarcaExame(const QString& Arquivo);
    void FimExame();

private:
    static QString identidade(const QString& Arquivo);
    QString marca() const;
    QString lista() const;

    QString pasta_;
    QStringList recusados_;
};
