#include "platform/render/gl/gl_internal.h"

namespace platform::gl {

namespace {

// Meshes lit by the sun (with its shadow map, filtered for soft edges) and a sky/ground
// ambient, plus a faint rim that keeps silhouettes readable on a small screen. Built twice: with
// TEXTURED for materials with a picture, and without it for the many plain ones, which then
// spend no texture lookup on a white texel.
constexpr const char* kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv;
    // Pushed out along the normal, so surfaces do not shadow themselves.
    vShadow = uLightViewProjection * vec4(world.xyz + vNormal * 0.04, 1.0);
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec2 uMainTexScale;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform float uShadowsOn;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
out vec4 fragColor;

float sunVisibility() {
    if (uShadowsOn < 0.5) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // One filtered lookup, the 2 x 2 texels around p compared and blended: on a phone's screen
    // the edge looks as soft as a wider kernel's, and each lit pixel costs far less.
    return texture(uShadowMap, vec3(p.xy, p.z - 0.001));
}

void main() {
    vec3 n = normalize(vNormal);
#ifdef TEXTURED
    vec4 base = uColor * texture(uMainTex, vUv * uMainTexScale);
#else
    vec4 base = uColor;
#endif
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float sun = diffuse * mix(1.0 - uShadowStrength, 1.0, sunVisibility());
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float away = 1.0 - max(dot(n, toEye), 0.0);
    float rim = away * away * away * 0.12;  // a cube by hand: pow costs a log and an exp
    fragColor = vec4(base.rgb * (ambient + uLightColor * sun) + vec3(rim), base.a);
}
)";

constexpr const char* kUnlitFragment = R"(
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec2 uMainTexScale;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
out vec4 fragColor;
void main() {
    fragColor = uColor * texture(uMainTex, vUv * uMainTexScale);
}
)";

constexpr const char* kGeometryVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kGeometryFragment = R"(
uniform sampler2D uMainTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uMainTex, vUv);
}
)";

constexpr const char* kDepthVertex = R"(
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// One triangle that covers the screen, made from the vertex number alone, at the depth `uDepth`
// (0 unless set; the sky puts it on the far plane, where it fills only what the opaque meshes
// left uncovered).
constexpr const char* kFullScreenVertex = R"(
uniform float uDepth;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, uDepth, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
uniform vec4 uBottom;
uniform vec4 uTop;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y));
}
)";

constexpr const char* kCopyFragment = R"(
uniform sampler2D _MainTex;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUv);
}
)";

// Kawase's blur: four bilinear taps on the diagonals, "_offset" texels out.
constexpr const char* kBlurFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _offset;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec2 d = _MainTex_TexelSize.xy * _offset;
    vec4 sum = texture(_MainTex, vUv + vec2(d.x, d.y));
    sum += texture(_MainTex, vUv + vec2(-d.x, d.y));
    sum += texture(_MainTex, vUv + vec2(d.x, -d.y));
    sum += texture(_MainTex, vUv + vec2(-d.x, -d.y));
    fragColor = sum * 0.25;
}
)";

// Screen pictures and glyphs: positions in pixels from the top-left. Glyph atlases hold coverage
// in their one channel.
constexpr const char* kTextVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0,
                       1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kTextFragment = R"(
uniform sampler2D uMainTex;
uniform float uCoverage;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 t = texture(uMainTex, vUv);
    fragColor = uCoverage > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace

bool Programs::build(Dialect dialect, std::string& error) {
    struct Entry {
        std::unique_ptr<Program>* slot;
        const char* name;
        const char* vertex;
        std::string fragment;
    };
    const Entry entries[] = {
        {&lit, "lit", kLitVertex, kLitFragment},
        {&litTextured, "textured lit", kLitVertex, std::string("#define TEXTURED\n") + kLitFragment},
        {&unlit, "unlit", kLitVertex, kUnlitFragment},
        {&geometry, "geometry", kGeometryVertex, kGeometryFragment},
        {&depth, "depth", kDepthVertex, kDepthFragment},
        {&sky, "sky", kFullScreenVertex, kSkyFragment},
        {&copy, "copy", kFullScreenVertex, kCopyFragment},
        {&blur, "blur", kFullScreenVertex, kBlurFragment},
        {&screen, "screen", kTextVertex, kTextFragment},
    };
    for (const Entry& e : entries) {
        std::string why;
        *e.slot = Program::build(dialect, e.vertex, e.fragment, why);
        if (!*e.slot) {
            error = std::string(e.name) + " program: " + why;
            return false;
        }
    }
    return true;
}

}  // namespace platform::gl
