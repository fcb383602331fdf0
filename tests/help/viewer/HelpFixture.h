/*
 * Builds a throwaway help folder: the constructor writes pages and lists into a temporary
 * directory, which is deleted together with the fixture. Paths taken from it are good only while
 * the fixture lives.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A small help folder: two pages at the top, one in a subfolder, a picture and the two lists.
class HelpFixture {
public:
    HelpFixture() {
        QDir(dir.path()).mkpath(QStringLiteral("Help/guide"));
        write("Help/001-Introduction.html", "<html><body><h1>Intro</h1><a href=\"guide/b.html\">B</a></body></html>");
        write("Help/introduction.html", "<html><body>Home page</body></html>");
        write("Help/a.html", "<html><body>Page A</body></html>");
        write("Help/guide/b.html", "<html><body>Page B<img src=\"../pic.png\"></body></html>");
        write("Help/notes.txt", "1 < 2 & 3 > 2\nsecond line");
        // Lies beside the Help folder, so a link that climbs out would reach a real file. A test
        // that sees it refused has tested the boundary.
        write("secret.html", "<html><body>outside</body></html>");
        write("Help/qmtoc.xml",
              "<helpbook><page name=\"Intro\" source=\"001-Introduction.html\" key=\"welcome\"/>"
              "<chapter name=\"Guide\"><page name=\"Page A\" source=\"a.html\" desc=\"first page\"/>"
              "<chapter name=\"Inner\"/><page name=\"Page B\" source=\"guide/b.html\" key=\"second\"/>"
              "</chapter></helpbook>");
        write("Help/qmindex.xml", "<helpindex><topic name=\"Backup\" source=\"a.html\"/>"
                                  "<topic name=\"Backup files\" source=\"guide/b.html\"/><other/>"
                                  "<topic name=\"Printing\" source=\"../secret.html\"/></helpindex>");
    }
    QString help() const { return dir.path() + QStringLiteral("/Help"); }
    QString path(const char* name) const { return dir.path() + u'/' + QLatin1String(name); }
    // Names are relative to the temporary directory, not to Help. An existing file is replaced,
    // and the folder must already exist because QFile does not create one.
    void write(const char* name, const QByteArray& text) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }

    QTemporaryDir dir;
};
