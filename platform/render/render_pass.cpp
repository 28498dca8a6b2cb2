/*
 * Records rendering work as plain data and answers questions about it, without calling a graphics
 * API. A list from the pool can be filled, submitted and released at once, because the context
 * copies its commands; ShaderGlobals and passIsSeen() work on such commands later. Shader names
 * become ids through one shared table, so an id recorded in a command means the same name wherever
 * it is read. That table, the pool and the feature registry are made on first use and last for the
 * whole process.
 */
#include "platform/render/render_pass.h"

#include <array>
#include <deque>
#include <nlohmann/json.hpp>
#include <utility>

namespace platform {

namespace {

constexpr std::array<std::pair<std::string_view, RenderPassEvent>, 6> kEventNames{{
    {"BeforeRendering", RenderPassEvent::BeforeRendering},
    {"BeforeRenderingOpaques", RenderPassEvent::BeforeRenderingOpaques},
    {"AfterRenderingOpaques", RenderPassEvent::AfterRenderingOpaques},
    {"BeforeRenderingTransparents", RenderPassEvent::BeforeRenderingTransparents},
    {"AfterRenderingTransparents", RenderPassEvent::AfterRenderingTransparents},
    {"AfterRendering", RenderPassEvent::AfterRendering},
}};

struct PropertyNames {
    std::map<std::string, int, std::less<>> ids;
    std::deque<std::string> names;  // by id; a deque keeps references stable
};

PropertyNames& propertyNames() {
    static PropertyNames names;
    return names;
}

// buffers owns the lists and free points at those not in use. A deque does not move its elements
// as it grows at the end, so pointers already handed out stay valid.
struct Pool {
    std::deque<CommandBuffer> buffers;
    std::vector<CommandBuffer*> free;
};

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

// A number need not match a named point: 275 places a pass between BeforeRenderingOpaques and
// AfterRenderingOpaques. On failure out keeps its value.
bool readRenderPassEvent(const Json& j, RenderPassEvent& out) {
    if (j.is_number_integer()) {
        out = static_cast<RenderPassEvent>(j.get<int>());
        return true;
    }
    if (j.is_string())
        for (const auto& [name, event] : kEventNames)
            if (j.get<std::string>() == name) {
                out = event;
                return true;
            }
    return false;
}

bool FieldCodec<RenderPassEvent>::read(const Json& j, FieldReader& r, RenderPassEvent* out) {
    RenderPassEvent event{};
    if (!readRenderPassEvent(j, event)) return r.fail(kExpectedRenderPassEvent);
    if (out) *out = event;
    return true;
}

// Ids count up from 0 in order of first use, and each is its name's index in names, so both
// containers must grow together. The order can differ between runs, so ids should not be saved.
int shaderPropertyToId(std::string_view name) {
    PropertyNames& p = propertyNames();
    if (auto it = p.ids.find(name); it != p.ids.end()) return it->second;
    const int id = static_cast<int>(p.names.size());
    p.names.emplace_back(name);
    p.ids.emplace(std::string(name), id);
    return id;
}

// Returns a reference, so an unknown id needs a string that outlives the call.
const std::string& shaderPropertyName(int id) {
    static const std::string none;
    const PropertyNames& p = propertyNames();
    return id >= 0 && id < static_cast<int>(p.names.size()) ? p.names[id] : none;
}

void CommandBuffer::getTemporaryRT(int nameId, const RenderTextureDescriptor& descriptor) {
    RenderCommand c;
    c.kind = RenderCommand::Kind::GetTemporaryRT;
    c.nameId = nameId;
    c.descriptor = descriptor;
    commands_.push_back(std::move(c));
}

void CommandBuffer::getTemporaryRT(int nameId, int width, int height, int depthBufferBits,
                                   FilterMode filter, RenderTextureFormat format) {
    getTemporaryRT(nameId, RenderTextureDescriptor{width, height, depthBufferBits, filter, format});
}

void CommandBuffer::setGlobalFloat(std::string_view name, float value) {
    RenderCommand c;
    c.kind = RenderCommand::Kind::SetGlobalFloat;
    c.nameId = shaderPropertyToId(name);
    c.value = value;
    commands_.push_back(std::move(c));
}

void CommandBuffer::setGlobalTexture(std::string_view name, RenderTargetIdentifier texture) {
    RenderCommand c;
    c.kind = RenderCommand::Kind::SetGlobalTexture;
    c.nameId = shaderPropertyToId(name);
    c.source = texture;
    commands_.push_back(std::move(c));
}

void CommandBuffer::blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
                         std::shared_ptr<const Material> material) {
    RenderCommand c;
    c.kind = RenderCommand::Kind::Blit;
    c.source = source;
    c.destination = destination;
    // The command shares ownership, so the material lives as long as the command does, even if the
    // caller lets go of it.
    c.material = std::move(material);
    commands_.push_back(std::move(c));
}

CommandBuffer* CommandBufferPool::get(std::string_view name) {
    Pool& p = pool();
    CommandBuffer* buffer = nullptr;
    if (p.free.empty()) {
        buffer = &p.buffers.emplace_back();
    } else {
        buffer = p.free.back();
        p.free.pop_back();
    }
    buffer->setName(std::string(name));
    return buffer;
}

// Release a list once per get(): a second release would hand the same list to two later callers.
// Clearing here is what makes get() return an empty list.
void CommandBufferPool::release(CommandBuffer* buffer) {
    if (!buffer) return;
    buffer->clear();
    pool().free.push_back(buffer);
}

void ScriptableRenderContext::executeCommandBuffer(const CommandBuffer& buffer) {
    submitted_.insert(submitted_.end(), buffer.commands().begin(), buffer.commands().end());
}

// Makes a new feature on each call, owned by the caller; an unknown name gives null.
std::unique_ptr<ScriptableRendererFeature> RendererFeatureRegistry::create(
    std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

RendererFeatureRegistry& rendererFeatures() {
    static RendererFeatureRegistry registry;
    return registry;
}

void ShaderGlobals::apply(const RenderCommand& command) {
    if (command.kind == RenderCommand::Kind::SetGlobalFloat)
        floats_[command.nameId] = command.value;
    else if (command.kind == RenderCommand::Kind::SetGlobalTexture)
        textures_[command.nameId] = command.source;
}

// A later camera blit or sampled texture can still settle it, so the loop goes on past an unread
// one. A pass that just fills a temporary texture counts as seen; one that also publishes it under
// a name nobody samples does not.
bool passIsSeen(const RecordedPass& pass, const std::function<bool(const std::string&)>& sampled) {
    bool publishes = false;
    for (const RenderCommand& c : pass.commands) {
        if (c.kind == RenderCommand::Kind::Blit &&
            c.destination.kind == RenderTargetIdentifier::Kind::CameraTarget)
            return true;
        if (c.kind == RenderCommand::Kind::SetGlobalTexture) {
            if (sampled(shaderPropertyName(c.nameId))) return true;
            publishes = true;
        }
    }
    return !publishes;
}

RenderTargetIdentifier ShaderGlobals::texture(std::string_view name) const {
    auto it = textures_.find(shaderPropertyToId(name));
    return it == textures_.end() ? RenderTargetIdentifier{} : it->second;
}

// A result of 0 can also mean that the value was never set.
float ShaderGlobals::getFloat(std::string_view name) const {
    auto it = floats_.find(shaderPropertyToId(name));
    return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace platform
