#pragma once

#include "Open/Editor.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// Which editors may open one file, in the order to try them: the user's explicit choices, what
// the file's surroundings say (an Obsidian vault, an Apple project, a .vscode or .idea folder),
// the general Markdown and code editors, and last the system's default app. Only installed
// editors are listed, each once, under the first reason that named it.
class EditorResolver {
public:
    struct Choices {
        std::optional<Editor> projectOverride;
        std::optional<Editor> rootEditor;
        bool vaultMarkdownInObsidian = false;
        std::optional<Editor> codeEditor;
        std::optional<Editor> markdownEditor;
        bool operator==(const Choices&) const = default;
    };

    struct Reason {
        enum class Kind {
            appleProject,  // `name`: the project's marker
            marker,        // `name`: ".vscode" or ".idea"
            projectOverride,
            rootConfig,
            vault,
            codeEditor,
            markdownEditor,
            systemDefault,
        };
        Kind kind = Kind::systemDefault;
        QString name;

        static Reason of(Kind kind, QString name = {}) { return {kind, std::move(name)}; }
        bool operator==(const Reason&) const = default;
    };

    struct Choice {
        std::optional<Editor> editor;  // none: the system's default app
        Reason reason;
        bool operator==(const Choice&) const = default;
    };

    // Whether an editor's app is installed; may be called from any thread.
    using Installed = std::function<bool(Editor)>;

    EditorResolver(Choices choices, Installed installed)
        : m_choices(std::move(choices)), m_installed(std::move(installed))
    {
    }

    const Choices& choices() const { return m_choices; }

    // `markers`: the names found in the file's folder and those above it; only ".obsidian",
    // ".vscode", ".idea", "Package.swift" and names ending in ".xcodeproj" or ".xcworkspace"
    // count.
    std::vector<Choice> resolve(const QString& path, const QSet<QString>& markers) const;

    static bool isMarkdown(QStringView path);
    static bool isAppleSource(QStringView path);

private:
    Choices m_choices;
    Installed m_installed;
};

}  // namespace quorlen
