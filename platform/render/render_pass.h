#pragma once

// Render passes: work inserted at a point of a camera's rendering. A pass records commands
// (temporary render textures, full-screen copies through a material, global shader values) into a
// command list; the list is handed to the render context, which keeps what was submitted. The GL
// backend runs the submitted commands for real; headless runs and tests read them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/fields.h"

namespace platform {

class Camera;
class Content;
class JsonReader;
class Material;

// Where in a camera's rendering a pass runs. Passes at the same point run in the order they
// were queued.
enum class RenderPassEvent : int {
    BeforeRendering = 0,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    AfterRendering = 1000,
};

// Scene and set-up data write an insertion point by name ("AfterRenderingTransparents") or by
// its number.
template <>
struct FieldCodec<RenderPassEvent> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, RenderPassEvent* out);
};
[[nodiscard]] bool readRenderPassEvent(const Json& j, RenderPassEvent& out);
inline constexpr const char* kExpectedRenderPassEvent =
    "expected an insertion point such as \"AfterRenderingTransparents\"";

// Shader value names as small numbers: the same name always gives the same id.
int shaderPropertyToId(std::string_view name);
const std::string& shaderPropertyName(int id);

enum class FilterMode { Point, Bilinear };
enum class RenderTextureFormat { ARGB32 };

struct RenderTextureDescriptor {
    int width = 0;
    int height = 0;
    int depthBufferBits = 0;
    FilterMode filterMode = FilterMode::Bilinear;
    RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
};

// A texture that commands read or write: the camera's colour target, or the temporary texture
// of a name id.
struct RenderTargetIdentifier {
    enum class Kind { CameraTarget, Temporary, None };
    Kind kind = Kind::None;
    int nameId = -1;

    static RenderTargetIdentifier cameraTarget() { return {Kind::CameraTarget, -1}; }
    static RenderTargetIdentifier temporary(int nameId) { return {Kind::Temporary, nameId}; }
    friend bool operator==(const RenderTargetIdentifier&, const RenderTargetIdentifier&) = default;
};

struct RenderCommand {
    enum class Kind { GetTemporaryRT, SetGlobalFloat, SetGlobalTexture, Blit };
    Kind kind = Kind::Blit;
    int nameId = -1;                           // the texture or value it names
    RenderTextureDescriptor descriptor;        // GetTemporaryRT
    float value = 0;                           // SetGlobalFloat
    RenderTargetIdentifier source;             // Blit; SetGlobalTexture's texture
    RenderTargetIdentifier destination;        // Blit
    std::shared_ptr<const Material> material;  // Blit; null copies as it is
};

// A list of commands, recorded now and run later.
class CommandBuffer {
public:
    explicit CommandBuffer(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // A texture named `nameId` for this frame's passes. The backend keeps it from frame to frame
    // (resized to the latest request), so there is nothing to release.
    void getTemporaryRT(int nameId, const RenderTextureDescriptor& descriptor);
    void getTemporaryRT(int nameId, int width, int height, int depthBufferBits, FilterMode filter,
                        RenderTextureFormat format);
    void setGlobalFloat(std::string_view name, float value);
    void setGlobalTexture(std::string_view name, RenderTargetIdentifier texture);
    // A full-screen copy of `source` into `destination` through `material`'s shader, which
    // reads the source as "_MainTex".
    void blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
              std::shared_ptr<const Material> material = nullptr);

    const std::vector<RenderCommand>& commands() const { return commands_; }
    void clear() { commands_.clear(); }

private:
    std::string name_;
    std::vector<RenderCommand> commands_;
};

// Command lists for reuse, so a pass that records every frame allocates nothing.
class CommandBufferPool {
public:
    static CommandBuffer* get(std::string_view name);
    // Takes back a list that get() gave; it is cleared.
    static void release(CommandBuffer* buffer);
};

// What passes submit their command lists to while a camera renders.
class ScriptableRenderContext {
public:
    // Keeps a copy of the list's commands, to run at the pass's point.
    void executeCommandBuffer(const CommandBuffer& buffer);
    const std::vector<RenderCommand>& submitted() const { return submitted_; }
    void clear() { submitted_.clear(); }

private:
    std::vector<RenderCommand> submitted_;
};

struct CameraData {
    const Camera* camera = nullptr;  // null in tests that render no scene
    RenderTextureDescriptor cameraTargetDescriptor;
};

struct RenderingData {
    CameraData cameraData;
};

class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;

    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;

    // Before the pass runs, with the camera target's description.
    virtual void configure(CommandBuffer& cmd,
                           const RenderTextureDescriptor& cameraTextureDescriptor) {
        (void)cmd;
        (void)cameraTextureDescriptor;
    }
    virtual void execute(ScriptableRenderContext& context, RenderingData& renderingData) = 0;
    virtual void frameCleanup(CommandBuffer& cmd) { (void)cmd; }

    // The targets the pass draws into.
    void configureTarget(std::vector<RenderTargetIdentifier> colorAttachments) {
        colorAttachments_ = std::move(colorAttachments);
    }
    const std::vector<RenderTargetIdentifier>& colorAttachments() const {
        return colorAttachments_;
    }

private:
    std::vector<RenderTargetIdentifier> colorAttachments_;
};

// One camera's renderer as the features see it: its colour target and the queue of passes.
class ScriptableRenderer {
public:
    RenderTargetIdentifier cameraColorTarget() const {
        return RenderTargetIdentifier::cameraTarget();
    }
    void enqueuePass(ScriptableRenderPass* pass) { queue_.push_back(pass); }
    const std::vector<ScriptableRenderPass*>& queuedPasses() const { return queue_; }
    void clear() { queue_.clear(); }

private:
    std::vector<ScriptableRenderPass*> queue_;
};

// Something the rendering set-up adds to every camera's rendering.
class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;

    // Reads the feature's settings, found at `where` in the rendering set-up; false with the
    // reader's error set when they are malformed.
    [[nodiscard]] virtual bool read(const Json& settings, const std::string& where,
                                    Content& content, JsonReader& in) = 0;
    // Once, when the set-up is made.
    virtual void create() = 0;
    // For every camera that renders, each frame.
    virtual void addRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) = 0;
};

// The commands one pass submitted, and where they run.
struct RecordedPass {
    RenderPassEvent event = RenderPassEvent::AfterRenderingOpaques;
    std::vector<RenderCommand> commands;
};

// Whether running the pass can change what shows: it draws into the camera's image, or it
// publishes a global texture that `sampled` says something reads this frame, or it publishes no
// texture at all (nothing tells what it is for). Otherwise it only makes pictures nobody looks at.
bool passIsSeen(const RecordedPass& pass, const std::function<bool(const std::string&)>& sampled);

// Feature types by name, for the rendering set-up file.
class RendererFeatureRegistry {
public:
    template <class F>
    void add(std::string name) {
        factories_[std::move(name)] = []() -> std::unique_ptr<ScriptableRendererFeature> {
            return std::make_unique<F>();
        };
    }
    std::unique_ptr<ScriptableRendererFeature> create(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<ScriptableRendererFeature> (*)(), std::less<>> factories_;
};

RendererFeatureRegistry& rendererFeatures();

// The global shader values that commands set, as the backend keeps them between frames.
class ShaderGlobals {
public:
    void apply(const RenderCommand& command);
    void apply(const std::vector<RenderCommand>& commands) {
        for (const auto& c : commands) apply(c);
    }
    const std::map<int, float>& floats() const { return floats_; }
    const std::map<int, RenderTargetIdentifier>& textures() const { return textures_; }
    // The texture set under `name`; Kind::None when there is none.
    RenderTargetIdentifier texture(std::string_view name) const;
    float getFloat(std::string_view name) const;

private:
    std::map<int, float> floats_;
    std::map<int, RenderTargetIdentifier> textures_;
};

}  // namespace platform
